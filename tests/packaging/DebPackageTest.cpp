#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace kelvarin {
namespace {

QString RunProgram(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(60000)) return {};
  if (exitCode) *exitCode = process.exitCode();
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

struct PackageCase {
  const char* pattern;             // the file name of `make package`'s .deb
  std::vector<const char*> files;  // the program first
  const char* conffiles;
  std::vector<const char*> dependsOn;
  std::vector<const char*> mustNotDependOn;
};

// Checks the packages built by `make package` (scripts/check-package builds
// them, lints them and runs the station from them); without them there is
// nothing to look at. The daemon's package pulls in no window library.
TEST(DebPackageTest, EachPackageHoldsItsProgramsAndFilesAndNamesItsLibraries) {
  const QString dpkgDeb = QStandardPaths::findExecutable(QStringLiteral("dpkg-deb"));
  if (dpkgDeb.isEmpty()) GTEST_SKIP() << "dpkg-deb is not installed";
  const std::vector<PackageCase> packages = {
      {"kelvarind_*.deb",
       {"usr/bin/kelvarind", "usr/bin/kelvarin-sim", "usr/share/man/man1/kelvarind.1.gz",
        "usr/share/man/man1/kelvarin-sim.1.gz", "usr/lib/systemd/system/kelvarin.service",
        "etc/kelvarin/kelvarin.conf", "etc/logrotate.d/kelvarind",
        "usr/share/kelvarin/help/index.html", "usr/share/doc/kelvarind/copyright",
        "usr/share/doc/kelvarind/changelog.gz"},
       "/etc/kelvarin/kelvarin.conf\n/etc/logrotate.d/kelvarind\n",
       {"libqt6core6", "libqt6network6"},
       {"libqt6gui6", "libqt6widgets6", "qt6-qpa-plugins"}},
      {"kelvarin_*.deb",
       {"usr/bin/kelvarin", "usr/share/man/man1/kelvarin.1.gz",
        "usr/share/applications/kelvarin.desktop",
        "usr/share/icons/hicolor/scalable/apps/kelvarin.svg", "usr/share/doc/kelvarin/copyright",
        "usr/share/doc/kelvarin/changelog.gz"},
       "",
       {"kelvarind (= ", "libqt6widgets6", "qt6-qpa-plugins"},
       {}},
  };
  for (const PackageCase& package : packages) {
    SCOPED_TRACE(package.pattern);
    const QFileInfoList debs =
        QDir(QStringLiteral(KELVARIN_BUILD_DIR))
            .entryInfoList({QString::fromLatin1(package.pattern)}, QDir::Files, QDir::Time);
    if (debs.isEmpty()) GTEST_SKIP() << "no package built (make package)";
    const QString deb = debs.first().absoluteFilePath();

    const QString depends =
        RunProgram(dpkgDeb, {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    for (const char* name : package.dependsOn) {
      EXPECT_TRUE(depends.contains(QString::fromLatin1(name)))
          << name << " in " << depends.toStdString();
    }
    for (const char* name : package.mustNotDependOn) {
      EXPECT_FALSE(depends.contains(QString::fromLatin1(name)))
          << name << " in " << depends.toStdString();
    }
    // An upgrade keeps the operator's edits of a conffile.
    EXPECT_EQ(RunProgram(dpkgDeb, {QStringLiteral("-I"), deb, QStringLiteral("conffiles")}),
              QString::fromLatin1(package.conffiles));

    QTemporaryDir root;
    int exitCode = -1;
    RunProgram(dpkgDeb, {QStringLiteral("-x"), deb, root.path()}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    for (const char* file : package.files) {
      EXPECT_TRUE(QFileInfo::exists(root.filePath(QString::fromLatin1(file)))) << file;
    }
    const QString program = root.filePath(QString::fromLatin1(package.files.front()));
    const QString version = RunProgram(program, {QStringLiteral("--version")}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(version.startsWith(QStringLiteral("Kelvarin "))) << version.toStdString();
  }
}

}  // namespace
}  // namespace kelvarin
