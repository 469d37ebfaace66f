#pragma once

// The one application object of the fault tests' process, shared by their
// files, and where the built programs are.

#include <QCoreApplication>
#include <QString>

namespace kelvarin::test {

inline QCoreApplication& FaultTestApp() {
  static int argc = 1;
  static char name[] = "fault_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// ctest names the folder of the built programs; run by hand, the test finds
// it beside its own folder (build/tests and build/bin).
inline QString BuiltProgram(const QString& name) {
  QString dir = QString::fromLocal8Bit(qgetenv("KELVARIN_BIN"));
  if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
  return dir + QLatin1Char('/') + name;
}

}  // namespace kelvarin::test
