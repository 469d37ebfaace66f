#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>

namespace kelvarin {
namespace {

QString RunProgram(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(60000)) return {};
  if (exitCode) *exitCode = process.exitCode();
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Checks a package built by `make package` (scripts/check-package builds one
// and then runs the station from it); without one there is nothing to look at.
TEST(DebPackageTest, PackageHoldsTheProgramAndItsFilesAndNamesItsLibraries) {
  const QString dpkgDeb = QStandardPaths::findExecutable(QStringLiteral("dpkg-deb"));
  if (dpkgDeb.isEmpty()) GTEST_SKIP() << "dpkg-deb is not installed";
  const QFileInfoList debs =
      QDir(QStringLiteral(KELVARIN_BUILD_DIR))
          .entryInfoList({QStringLiteral("kelvarin_*.deb")}, QDir::Files, QDir::Time);
  if (debs.isEmpty()) GTEST_SKIP() << "no package built (make package)";
  const QString deb = debs.first().absoluteFilePath();

  const QString depends =
      RunProgram(dpkgDeb, {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
  EXPECT_TRUE(depends.contains(QStringLiteral("libqt6core6"))) << depends.toStdString();
  EXPECT_TRUE(depends.contains(QStringLiteral("libqt6network6"))) << depends.toStdString();

  QTemporaryDir root;
  int exitCode = -1;
  RunProgram(dpkgDeb, {QStringLiteral("-x"), deb, root.path()}, &exitCode);
  ASSERT_EQ(exitCode, 0);
  for (const char* file :
       {"usr/bin/kelvarin", "usr/bin/kelvarin-sim", "usr/share/man/man1/kelvarin.1.gz",
        "usr/share/applications/kelvarin.desktop",
        "usr/share/icons/hicolor/scalable/apps/kelvarin.svg",
        "usr/lib/systemd/system/kelvarin.service"}) {
    EXPECT_TRUE(QFileInfo::exists(root.filePath(QString::fromLatin1(file)))) << file;
  }

  const QString version = RunProgram(root.filePath(QStringLiteral("usr/bin/kelvarin")),
                                     {QStringLiteral("--version")}, &exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(version.startsWith(QStringLiteral("Kelvarin "))) << version.toStdString();
}

}  // namespace
}  // namespace kelvarin
