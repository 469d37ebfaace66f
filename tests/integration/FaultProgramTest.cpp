// `kelvarin --headless` as its own process when the world around it fails:
// the engine dies and comes back on the same port while frames flow, and the
// settings file is deleted, replaced by a folder or overwritten with garbage
// before a SIGHUP asks the program to read its settings again.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "integration/HeadlessProgram.h"
#include "sim/SimEngine.h"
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
// program: a file that is gone reads as empty (every key at its default); a
// file that exists but cannot be read keeps the values read last; a file of
// garbage is read as what it holds, which is no settings at all.
struct SettingsFault {
  const char* name;
  std::function<void(const QString& path)> apply;
  bool keepsLastValues;
};

TEST(FaultProgramTest, SettingsFileGoneBadThenReloadedKeepsTheStationRunning) {
  test::TestApp();
  const SettingsFault faults[] = {
      {"deleted", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, false},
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
       false},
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

}  // namespace
}  // namespace kelvarin
