// The station when the programs beside it fail again and again: the packet
// engine restarted ten times while frames flow, the APRS-IS server closed ten
// times. The station runs in this process against the simulator's engine and
// APRS-IS server on loopback TCP; its one-second tick comes from the test only
// (its own timer is never started), so every tick is counted exactly.

#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "base/ReconnectCountdown.h"
#include "settings/MemorySettingsStore.h"
#include "sim/AprsIsServer.h"
#include "sim/SimEngine.h"
#include "station/Station.h"
#include "support/Recorders.h"
#include "support/TestApp.h"

namespace kelvarin {
namespace {

constexpr int kWaitMs = 5000;
constexpr int kRounds = 10;
// An operator expects the station back within 12 seconds of the engine.
constexpr int kMaxReconnectTicks = 12;
static_assert(Station::kEngineRetrySeconds <= kMaxReconnectTicks);

class FaultStationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApp();
    engine_.AddPort("Port1 first radio");
    engine_.AddPort("Port2 second radio");
    ASSERT_TRUE(engine_.Listen(0));
    store_.WriteProfileString(kSettingsSection, "ComputerName", "127.0.0.1");
    store_.WriteProfileInt(kSettingsSection, "Port", engine_.serverPort());
    for (const char* port : {"0", "1"}) {
      store_.WriteProfileString(kSettingsSection, std::string("MYCALL") + port, "N0CALL-10");
      store_.WriteProfileInt(kSettingsSection, std::string("WIDEN") + port, 1);
    }
  }

  void Tick() {
    station_.Tick();
    ++ticks_;
  }

  // Hears a frame and waits for the station to send it on, rewritten.
  void ExpectDigipeated(int port, const std::string& text) {
    const std::size_t before = engine_.transmitted().size();
    engine_.Hear(port, "N0CALL-9>APRS,WIDE2-2:>" + text);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine_.transmitted().size() > before; }, kWaitMs));
    EXPECT_EQ(engine_.transmitted()[before].port, port);
    EXPECT_EQ(engine_.transmitted()[before].tnc2, "N0CALL-9>APRS,WIDE2-1:>" + text);
  }

  sim::SimEngine engine_;
  MemorySettingsStore store_;
  test::RecordingMonitor monitor_;
  test::FixedClock clock_;
  Station station_{store_, monitor_, clock_, Station::ConnectFailurePolicy::RetryQuietly};
  int ticks_ = 0;
};

TEST_F(FaultStationTest, EngineRestartedTenTimesWhileFramesFlow) {
  const quint16 enginePort = engine_.serverPort();
  station_.ConnectEngine();
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine_.rawClientCount() == 1; }, kWaitMs));
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int port = round % 2;
    ExpectDigipeated(port, "before restart " + std::to_string(round));

    engine_.Close();  // the engine dies: its listener and connections are gone
    ASSERT_TRUE(QTest::qWaitFor([&] { return !station_.hasEngineConnection(); }, kWaitMs));
    if (round % 2 == 1) {
      // It stays away past one retry: that attempt fails and is retried.
      for (int i = 0; i < Station::kEngineRetrySeconds; ++i) Tick();
      ASSERT_TRUE(QTest::qWaitFor([&] { return !station_.hasEngineConnection(); }, kWaitMs));
    }

    ASSERT_TRUE(engine_.Listen(enginePort)) << engine_.errorString().toStdString();
    int ticksToReconnect = 0;
    while (!station_.hasEngineConnection() && ticksToReconnect < kMaxReconnectTicks) {
      Tick();
      ++ticksToReconnect;
    }
    ASSERT_TRUE(station_.hasEngineConnection());
    EXPECT_LE(ticksToReconnect, kMaxReconnectTicks);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine_.rawClientCount() == 1; }, kWaitMs));
    EXPECT_EQ(station_.core().ports().size(), 2u);

    ExpectDigipeated(port, "after restart " + std::to_string(round));
  }
}

TEST_F(FaultStationTest, AprsServerClosedTenTimesIsReplacedAtTheNextExpiry) {
  sim::AprsIsServer server;
  ASSERT_TRUE(server.Listen(0));
  const quint16 serverPort = server.serverPort();
  int logins = 0;
  QList<QByteArray> gated;
  QObject::connect(&server, &sim::AprsIsServer::LoginReceived, [&] { ++logins; });
  QObject::connect(&server, &sim::AprsIsServer::LineReceived,
                   [&](const QByteArray& line) { gated.append(line); });
  store_.WriteProfileString(kSettingsSection, "APRSERVER",
                            "127.0.0.1:" + std::to_string(serverPort));
  store_.WriteProfileString(kSettingsSection, "APRSRVLOGIN", "N0CALL-10");
  store_.WriteProfileString(kSettingsSection, "APRSRVPASSWORD", "12345");
  store_.WriteProfileInt(kSettingsSection, "RF2I-0", 2);  // port 0 gates all it hears

  station_.ConnectEngine();
  station_.ReloadSettings();
  station_.ConnectAprsServer();
  AprsServerLink& link = station_.aprsLink();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return engine_.rawClientCount() == 1 && logins == 1 && link.connected(); }, kWaitMs));

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    server.Close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.connected(); }, kWaitMs));
    ASSERT_TRUE(link.hasClient()) << "a lost connection keeps its client until it is replaced";
    if (round % 2 == 1) {
      // Still away at the next expiry: that client fails too.
      const std::uint64_t attempts = link.connectAttempts();
      do Tick();
      while (ticks_ % ReconnectCountdown::kTicks != 0);
      EXPECT_EQ(link.connectAttempts(), attempts + 1);
      QTest::qWait(20);
      ASSERT_FALSE(link.connected());
    }

    ASSERT_TRUE(server.Listen(serverPort)) << server.errorString().toStdString();
    const std::uint64_t attempts = link.connectAttempts();
    const int untilExpiry = ReconnectCountdown::kTicks - ticks_ % ReconnectCountdown::kTicks;
    for (int i = 1; i < untilExpiry; ++i) Tick();
    EXPECT_EQ(link.connectAttempts(), attempts) << "replaced before the expiry";
    Tick();
    EXPECT_EQ(link.connectAttempts(), attempts + 1) << "not replaced at the expiry";
    ASSERT_TRUE(QTest::qWaitFor([&] { return logins == round + 2 && link.connected(); }, kWaitMs));

    // The new client carries the gate's lines.
    const QByteArray text = "round " + QByteArray::number(round);
    engine_.Hear(0, "N0CALL-7>APRS,WIDE2-2:>" + text.toStdString());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !gated.isEmpty() && gated.last().trimmed().endsWith(text); }, kWaitMs));
  }
}

}  // namespace
}  // namespace kelvarin
