// The traffic log of the running program: rotated away (rename, then
// SIGHUP) while frames flow, not one line is lost between the two files;
// on a full disk the digipeater goes on repeating and the event log says so
// once; and the desktop program keeps the same log and rotates it the same
// way.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "integration/HeadlessProgram.h"
#include "sim/SimEngine.h"
#include "support/TestApp.h"

namespace kelvarin {
namespace {

using test::HeadlessProgram;

constexpr int kWaitMs = 15000;

// Lines of a traffic log file, each checked against the line format.
QStringList LogLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// How many lines say `where kind` ("Port1 rx").
int CountKind(const QStringList& lines, const QString& whereKind) {
  static const QRegularExpression stamp(
      QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "));
  int n = 0;
  for (const QString& line : lines) {
    const QRegularExpressionMatch m = stamp.match(line);
    if (m.hasMatch() && line.mid(m.capturedLength()).startsWith(whereKind + QLatin1Char(' '))) ++n;
  }
  return n;
}

TEST(TrafficLogProgramTest, RenameAndSighupWhileFramesFlowLosesNoLine) {
  test::TestApp();
  sim::SimEngine engine;
  engine.AddPort("Port1 simulated radio");
  ASSERT_TRUE(engine.Listen(0));
  QTemporaryDir dir;
  const QString log = dir.filePath(QStringLiteral("traffic.log"));
  const QString rotated = log + QStringLiteral(".1");
  HeadlessProgram station(test::WriteDigipeaterSettings(dir, engine.serverPort(),
                                                        QStringLiteral("TRAFFICLOG=%1\n").arg(log)),
                          HeadlessProgram::Output::Drop,
                          test::ProgramPath(QStringLiteral("kelvarind")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.rawClientCount() == 1; }, kWaitMs));

  // Every frame its own, so each is repeated once; the rotation comes in the
  // middle of the flow, without waiting for the station to catch up.
  constexpr int kFrames = 600;
  for (int i = 0; i < kFrames; ++i) {
    engine.Hear(0, "N0ABC>APRS,WIDE2-2:>frame " + std::to_string(i));
    if (i == kFrames / 2) {
      ASSERT_TRUE(QFile::rename(log, rotated));
      station.Signal(SIGHUP);
    }
    if (i % 20 == 0) QTest::qWait(5);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() == kFrames; }, kWaitMs));
  const auto counted = [&](const QString& whereKind) {
    return CountKind(LogLines(rotated), whereKind) + CountKind(LogLines(log), whereKind);
  };
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return counted(QStringLiteral("Port1 rx")) == kFrames; }, kWaitMs))
      << counted(QStringLiteral("Port1 rx"));
  EXPECT_EQ(counted(QStringLiteral("Port1 send")), kFrames);
  EXPECT_EQ(counted(QStringLiteral("Port1 digi")), kFrames);

  // Both files had their share, and every line of both is whole.
  const QStringList before = LogLines(rotated);
  const QStringList after = LogLines(log);
  EXPECT_GT(CountKind(before, QStringLiteral("Port1 rx")), 0);
  EXPECT_GT(CountKind(after, QStringLiteral("Port1 rx")), 0);
  EXPECT_EQ(CountKind(before, QStringLiteral("Station event")) +
                CountKind(before, QStringLiteral("Port1")),
            before.size());
  EXPECT_TRUE(after.join(QLatin1Char('\n')).contains(QStringLiteral("event settings_reloaded")));
  EXPECT_TRUE(before.first().contains(QStringLiteral("Station event start ")));
  EXPECT_TRUE(after.last().contains(QStringLiteral("Port1 ")));

  // A file the station makes is for its owner and group only.
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &info), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0640 & ~mask);
  EXPECT_EQ(station.Terminate(), 0);
}

TEST(TrafficLogProgramTest, FullDiskKeepsTheDigipeaterGoingAndIsReportedOnce) {
  if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
  test::TestApp();
  sim::SimEngine engine;
  engine.AddPort("Port1 simulated radio");
  ASSERT_TRUE(engine.Listen(0));
  QTemporaryDir dir;
  HeadlessProgram station(test::WriteDigipeaterSettings(dir, engine.serverPort(),
                                                        QStringLiteral("TRAFFICLOG=/dev/full\n")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.rawClientCount() == 1; }, kWaitMs));

  // Over several seconds, so that the error is looked at more than once.
  constexpr int kFrames = 40;
  for (int i = 0; i < kFrames; ++i) {
    engine.Hear(0, "N0ABC>APRS,WIDE2-2:>full " + std::to_string(i));
    QTest::qWait(100);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() == kFrames; }, kWaitMs));
  // The same full disk after a reopen is no news either.
  station.Signal(SIGHUP);
  ASSERT_TRUE(station.WaitForOutput(QStringLiteral("event settings_reloaded")));
  engine.Hear(0, "N0ABC>APRS,WIDE2-2:>after reload");
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() == kFrames + 1; }, kWaitMs));
  QTest::qWait(1500);
  station.Signal(SIGUSR2);
  ASSERT_TRUE(station.WaitForOutput(QStringLiteral("end of report")));
  EXPECT_EQ(station.Terminate(), 0);

  const QString& out = station.output();
  EXPECT_EQ(out.count(QStringLiteral("event traffic_log_error ")), 1) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral(
      "event traffic_log_error cannot write the traffic log /dev/full: No space left on device")));
  EXPECT_FALSE(out.contains(QStringLiteral("event traffic_log_resumed")));
  static const QRegularExpression errors(QStringLiteral("\\n  traffic_log_errors (\\d+)\\n"));
  const QRegularExpressionMatch m = errors.match(out);
  ASSERT_TRUE(m.hasMatch()) << out.toStdString();
  // Every line of the run failed: the frames' and the events' lines.
  EXPECT_GE(m.captured(1).toInt(), 2 * (kFrames + 1));
}

TEST(TrafficLogProgramTest, TheDesktopProgramWritesAndRotatesItToo) {
  test::TestApp();
  sim::SimEngine engine;
  engine.AddPort("Port1 simulated radio");
  ASSERT_TRUE(engine.Listen(0));
  QTemporaryDir dir;
  const QString log = dir.filePath(QStringLiteral("traffic.log"));
  QProcess desktop;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  desktop.setProcessEnvironment(env);
  desktop.start(test::KelvarinBinary(),
                {QStringLiteral("--settings"),
                 test::WriteDigipeaterSettings(dir, engine.serverPort(),
                                               QStringLiteral("TRAFFICLOG=%1\n").arg(log))});
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.rawClientCount() == 1; }, kWaitMs));
  engine.Hear(0, "N0ABC>APRS,WIDE2-2:>before");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return CountKind(LogLines(log), QStringLiteral("Port1 rx")) == 1; }, kWaitMs));

  ASSERT_TRUE(QFile::rename(log, log + QStringLiteral(".1")));
  ::kill(static_cast<pid_t>(desktop.processId()), SIGHUP);
  // Heard until one reaches the new file: the signal and the frames race.
  int heard = 1;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        engine.Hear(0, "N0ABC>APRS,WIDE2-2:>after " + std::to_string(heard++));
        QTest::qWait(50);
        return CountKind(LogLines(log), QStringLiteral("Port1 rx")) > 0;
      },
      kWaitMs));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return CountKind(LogLines(log + QStringLiteral(".1")), QStringLiteral("Port1 rx")) +
                   CountKind(LogLines(log), QStringLiteral("Port1 rx")) ==
               heard;
      },
      kWaitMs));
  ::kill(static_cast<pid_t>(desktop.processId()), SIGTERM);
  EXPECT_TRUE(desktop.waitForFinished(5000));
}

}  // namespace
}  // namespace kelvarin
