// `kelvarin --headless` as its own process when the world around it fails:
// the engine dies and comes back on the same port while frames flow, and the
// settings file is deleted, replaced by a folder or overwritten with garbage
// before a SIGHUP asks the program to read its settings again.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>

#include "integration/HeadlessProgram.h"
#include "sim/SimEngine.h"
#include "support/HostileEngine.h"
#include "support/TestApp.h"

namespace kelvarin {
namespace {

using test::HeadlessProgram;

constexpr int kWaitMs = 10000;
// What an operator may expect: back within 12 seconds of the engine.
constexpr int kReconnectLimitMs = 12000;
constexpr int kFlowIntervalMs = 100;

QString WriteSettings(const QTemporaryDir& dir, quint16 enginePort) {
  return test::WriteDigipeaterSettings(
      dir, enginePort,
      QStringLiteral("BTEXT0=fault probe\nLATITUDE0=4903.50N\nLONGITUDE0=07201.75W\n"));
}

constexpr auto kQuiet = HeadlessProgram::Output::Drop;

// Index of the first transmission from `from` on whose text `pred` holds.
std::optional<std::size_t> FindTransmission(const sim::SimEngine& engine, std::size_t from,
                                            const std::function<bool(const std::string&)>& pred) {
  for (std::size_t i = from; i < engine.transmitted().size(); ++i) {
    if (pred(engine.transmitted()[i].tnc2)) return i;
  }
  return std::nullopt;
}

TEST(FaultProgramTest, EngineRestartedWhileFramesFlowIsBackWithinTwelveSeconds) {
  test::TestApp();
  sim::SimEngine engine;
  engine.AddPort("Port1 simulated radio");
  ASSERT_TRUE(engine.Listen(0));
  const quint16 enginePort = engine.serverPort();
  QTemporaryDir dir;
  HeadlessProgram kelvarin(WriteSettings(dir, enginePort), kQuiet);
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.rawClientCount() == 1; }, kWaitMs));

  // A station heard ten times a second, every frame its own.
  int heard = 0;
  QTimer flow;
  QObject::connect(&flow, &QTimer::timeout, [&] {
    engine.Hear(0, "N0CALL-9>APRS,WIDE2-2:>flow " + std::to_string(heard++));
  });
  flow.start(kFlowIntervalMs);
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() >= 3; }, kWaitMs));

  engine.Close();
  ASSERT_TRUE(engine.Listen(enginePort)) << engine.errorString().toStdString();
  QElapsedTimer sinceRestart;
  sinceRestart.start();
  const int firstAfterRestart = heard;
  const std::size_t sentBefore = engine.transmitted().size();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return engine.rawClientCount() == 1; }, kReconnectLimitMs + 1000));
  EXPECT_LT(sinceRestart.elapsed(), kReconnectLimitMs);

  // It digipeats again: frames heard after the restart come back rewritten.
  std::optional<std::size_t> found;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        found = FindTransmission(engine, sentBefore, [&](const std::string& tnc2) {
          const auto at = tnc2.find(":>flow ");
          return at != std::string::npos && std::stoi(tnc2.substr(at + 7)) >= firstAfterRestart;
        });
        return found.has_value();
      },
      kWaitMs));
  EXPECT_TRUE(engine.transmitted()[*found].tnc2.starts_with("N0CALL-9>APRS,WIDE2-1:>flow "));
  flow.stop();
  EXPECT_EQ(kelvarin.Terminate(), 0);
}

// What the settings store promises when its file goes bad under a running
// program: a reload that finds the file gone, unreadable, emptied or
// garbage keeps the values in force (and says so), so the station goes on
// under its own call.
struct SettingsFault {
  const char* name;
  std::function<void(const QString& path)> apply;
  bool keepsLastValues;
};

TEST(FaultProgramTest, SettingsFileGoneBadThenReloadedKeepsTheStationRunning) {
  test::TestApp();
  const SettingsFault faults[] = {
      {"deleted", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, true},
      {"emptied",
       [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
       },
       true},
      {"replaced by a folder",
       [](const QString& path) {
         ASSERT_TRUE(QFile::remove(path));
         ASSERT_TRUE(QDir().mkdir(path));
       },
       true},
      {"overwritten with garbage",
       [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
         static constexpr char kGarbage[] = "\x00\xff\xfe[[[=\n\x01=\x02\nnot a settings file\n";
         file.write(kGarbage, sizeof kGarbage - 1);
       },
       true},
  };
  for (const SettingsFault& fault : faults) {
    SCOPED_TRACE(fault.name);
    sim::SimEngine engine;
    engine.AddPort("Port1 simulated radio");
    ASSERT_TRUE(engine.Listen(0));
    QTemporaryDir dir;
    const QString path = WriteSettings(dir, engine.serverPort());
    HeadlessProgram kelvarin(path, kQuiet);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.rawClientCount() == 1; }, kWaitMs));
    engine.Hear(0, "N0CALL-9>APRS,WIDE2-2:>before");
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() == 1; }, kWaitMs));

    fault.apply(path);
    // SIGUSR1 ("Send Beacon", which sends the beacon and the position report)
    // is handled after the SIGHUP sent before it, so the beacon shows which
    // settings the reload left in force.
    kelvarin.Signal(SIGHUP);
    kelvarin.Signal(SIGUSR1);
    if (!fault.keepsLastValues) {
      // The defaults hold no call: the station goes quiet and says why, and
      // neither the beacons nor frames heard afterwards go out.
      QString errors;
      EXPECT_TRUE(QTest::qWaitFor(
          [&] {
            errors += kelvarin.errors();
            return errors.contains(QStringLiteral("Port1 transmits nothing"));
          },
          kWaitMs))
          << errors.toStdString();
      engine.Hear(0, "N0CALL-9>APRS,WIDE2-2:>after");
      engine.Hear(0, "N0CALL-8>APRS,RELAY:>relay after");
      QTest::qWait(300);
      EXPECT_EQ(engine.transmitted().size(), 1u);
      EXPECT_TRUE(kelvarin.running());
      EXPECT_EQ(kelvarin.Terminate(), 0);
      continue;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() == 3; }, kWaitMs));
    EXPECT_EQ(engine.transmitted()[1].tnc2, "N0CALL-10>APTQV:>fault probe");

    // It keeps digipeating with the last values, under the call in force.
    engine.Hear(0, "N0CALL-9>APRS,WIDE2-2:>after");
    engine.Hear(0, "N0CALL-8>APRS,RELAY:>relay after");
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() == 5; }, kWaitMs));
    QTest::qWait(50);  // nothing more follows
    ASSERT_EQ(engine.transmitted().size(), 5u);
    EXPECT_EQ(engine.transmitted()[3].tnc2, "N0CALL-9>APRS,WIDE2-1:>after");
    EXPECT_EQ(engine.transmitted()[4].tnc2, "N0CALL-8>APRS,N0CALL-10*:>relay after");
    EXPECT_TRUE(kelvarin.running());
    EXPECT_EQ(kelvarin.Terminate(), 0) << kelvarin.errors().toStdString();
  }
}

// A settings file that is there but cannot be read is no first run: the
// station must not go on the air on defaults (NOCALL, localhost:8000).
TEST(FaultProgramTest, ASettingsFileThatCannotBeReadStopsTheProgram) {
  test::TestApp();
  struct Case {
    const char* name;
    std::function<void(const QString& path)> make;
  };
  const bool root = ::geteuid() == 0;
  const Case cases[] = {
      {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }},
      // Permissions do not stop root, so root runs the program as nobody.
      {"no read permission",
       [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("[SETTINGS]\nRELAY0=0\n");
         file.close();
         ASSERT_TRUE(file.setPermissions(QFileDevice::WriteOwner));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(
        dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ExeOther | QFileDevice::ReadOther));
    const QString path = dir.filePath(QStringLiteral("kelvarin.conf"));
    c.make(path);
    QProcess kelvarin;
    kelvarin.setProgram(test::KelvarinBinary());
    kelvarin.setArguments({QStringLiteral("--headless"), QStringLiteral("--settings"), path});
    if (root) {
      kelvarin.setChildProcessModifier([] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
      });
    }
    kelvarin.start();
    ASSERT_TRUE(kelvarin.waitForFinished(5000));
    EXPECT_EQ(kelvarin.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(kelvarin.readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("cannot read the settings file ") + path))
        << errors.toStdString();
  }
}

// The disk fills during `--set` (here: the file size limit): the old file
// stays whole and the command fails with status 1 and the reason.
TEST(FaultProgramTest, SetThatCannotBeWrittenLeavesTheFileAndExitsWithOne) {
  test::TestApp();
  QTemporaryDir dir;
  const QString path = test::WriteDigipeaterSettings(dir, 8000);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();

  QProcess kelvarin;
  kelvarin.setProgram(test::KelvarinBinary());
  kelvarin.setArguments({QStringLiteral("--set"), QStringLiteral("BTEXT0=") + QString(200, 'x'),
                         QStringLiteral("--settings"), path});
  const auto limit = static_cast<rlim_t>(before.size());
  kelvarin.setChildProcessModifier([limit] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit bound{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &bound);
  });
  kelvarin.start();
  ASSERT_TRUE(kelvarin.waitForFinished(5000));
  EXPECT_EQ(kelvarin.exitCode(), 1);
  const QString errors = QString::fromLocal8Bit(kelvarin.readAllStandardError());
  EXPECT_TRUE(errors.contains(QStringLiteral("File too large"))) << errors.toStdString();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "a temporary file was left";
}

// Standard output is a pipe nobody reads (a stuck log collector): the
// digipeater goes on; what could not be shown is dropped and said once.
TEST(FaultProgramTest, AnUnreadStandardOutputNeverStopsTheDigipeater) {
  test::TestApp();
  sim::SimEngine engine;
  engine.AddPort("Port1 simulated radio");
  ASSERT_TRUE(engine.Listen(0));
  QTemporaryDir dir;
  const QString path = WriteSettings(dir, engine.serverPort());
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  QProcess kelvarin;
  kelvarin.setProgram(test::KelvarinBinary());
  kelvarin.setArguments({QStringLiteral("--headless"), QStringLiteral("--settings"), path});
  const int writeEnd = fds[1];
  kelvarin.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDOUT_FILENO); });
  kelvarin.start();
  ASSERT_TRUE(kelvarin.waitForStarted());
  ::close(fds[1]);
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.rawClientCount() == 1; }, kWaitMs));

  // About 500 frames fill a pipe; four times that must all be repeated.
  constexpr int kFrames = 2000;
  for (int i = 0; i < kFrames; ++i) {
    engine.Hear(0, "N0CALL-9>APRS,WIDE2-2:>unread output " + std::to_string(i));
    if (i % 50 == 0) QCoreApplication::processEvents();
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() == kFrames; }, 20000))
      << engine.transmitted().size() << " of " << kFrames;
  ::kill(static_cast<pid_t>(kelvarin.processId()), SIGTERM);
  EXPECT_TRUE(kelvarin.waitForFinished(5000));
  EXPECT_EQ(kelvarin.exitCode(), 0);
  const QString errors = QString::fromLocal8Bit(kelvarin.readAllStandardError());
  EXPECT_EQ(errors.count(QStringLiteral("stdout_backlog")), 1) << errors.toStdString();
  ::close(fds[0]);
}

// SIGTERM while the engine keeps talking and never closes its side: the
// program still ends in order within 5 seconds.
TEST(FaultProgramTest, SigtermWithAnEngineThatNeverStopsTalkingEndsInTime) {
  test::TestApp();
  test::HostileEngine engine({.chatterMs = 20, .chatterForMs = 20000});
  QTemporaryDir dir;
  HeadlessProgram kelvarin(WriteSettings(dir, engine.port()), kQuiet);
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.portListRequests() == 1; }, kWaitMs));
  QTest::qWait(300);
  qint64 elapsed = 0;
  EXPECT_EQ(kelvarin.Terminate(&elapsed), 0);
  EXPECT_LT(elapsed, 5000);
}

}  // namespace
}  // namespace kelvarin
