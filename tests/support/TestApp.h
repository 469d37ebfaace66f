#pragma once

// What the tests that run Qt event loops or the built programs share: one
// QCoreApplication for the whole test program, and where `kelvarin` is.

#include <QCoreApplication>
#include <QString>

namespace kelvarin::test {

inline QCoreApplication& TestApp() {
  static int argc = 1;
  static char name[] = "kelvarin-tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// ctest names the folder of the built programs; run by hand, a test finds it
// beside its own folder (build/tests and build/bin).
inline QString ProgramPath(const QString& program) {
  QString dir = QString::fromLocal8Bit(qgetenv("KELVARIN_BIN"));
  if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
  return dir + QLatin1Char('/') + program;
}

inline QString KelvarinBinary() { return ProgramPath(QStringLiteral("kelvarin")); }

}  // namespace kelvarin::test
