// The station against packet engines that misbehave without ever closing the
// connection: one that keeps sending while we disconnect, one that stops
// reading, one that never answers the port-list request. The engine runs in
// its own thread on plain sockets, so it keeps doing what it does while the
// station blocks (a disconnect's drain); time passes through Tick() only.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineUnit.h"
#include "settings/MemorySettingsStore.h"
#include "station/Station.h"
#include "support/HostileEngine.h"
#include "support/Recorders.h"
#include "support/TestApp.h"

namespace kelvarin {
namespace {

constexpr int kWaitMs = 5000;

using test::HostileEngine;
using test::Unit;

class EngineFaultTest : public ::testing::Test {
 protected:
  std::unique_ptr<Station> StartStation(quint16 enginePort) {
    test::TestApp();
    store_.WriteProfileString(kSettingsSection, "ComputerName", "localhost");
    store_.WriteProfileInt(kSettingsSection, "Port", enginePort);
    store_.WriteProfileInt(kSettingsSection, "BTIME0", 0);
    store_.WriteProfileInt(kSettingsSection, "POSEVERY0", 0);
    auto station = std::make_unique<Station>(store_, monitor_, clock_,
                                             Station::ConnectFailurePolicy::RetryQuietly);
    station->Start();
    return station;
  }

  PESocket* Engine(Station& station) { return static_cast<PESocket*>(station.core().engine()); }

  int Shown(std::string_view piece) const {
    int count = 0;
    for (const auto& s : monitor_.shown)
      if (s.monitor == kMonitorAll && s.text.find(piece) != std::string::npos) ++count;
    return count;
  }

  MemorySettingsStore store_;
  test::RecordingMonitor monitor_;
  test::FixedClock clock_;
};

TEST_F(EngineFaultTest, AnEngineThatNeverStopsSendingCannotHoldTheDisconnect) {
  HostileEngine engine({.chatterMs = 20});
  auto station = StartStation(engine.port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return station->core().ports().size() == 1; }, kWaitMs));
  QTest::qWait(100);  // the chatter is flowing

  QElapsedTimer timer;
  timer.start();
  station->Shutdown();
  EXPECT_LT(timer.elapsed(), PESocket::kDrainMilliseconds + 500);
  EXPECT_FALSE(station->hasEngineConnection());
}

TEST_F(EngineFaultTest, AnEngineThatStopsReadingGetsABoundedBacklogThenIsReplaced) {
  HostileEngine engine({.reads = false});
  auto station = StartStation(engine.port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return station->core().ports().size() == 1; }, kWaitMs));
  PESocket* socket = Engine(*station);
  ASSERT_NE(socket, nullptr);

  // Far more than the kernel's socket buffers take: the rest waits with us.
  const std::vector<std::uint8_t> frame = Unit('K', 0, std::string(2000, 'x'));
  for (int i = 0; i < 20000; ++i) socket->SendUnit(frame);
  EXPECT_LE(socket->pendingSendBytes(), PESocket::kMaxPendingSendBytes);
  EXPECT_GT(socket->droppedBacklogUnits(), 0u);
  EXPECT_EQ(Shown("engine_backlog"), 1);  // said once, not once per unit

  // Nothing is read for 30 ticks: the engine is given up and asked for again.
  for (int tick = 0; tick < PESocket::kStallSeconds - 1; ++tick) station->Tick();
  EXPECT_TRUE(station->hasEngineConnection());
  EXPECT_EQ(Shown("read nothing"), 0);
  station->Tick();
  station->Tick();
  EXPECT_EQ(Shown("read nothing for 30 seconds"), 1);
  for (int tick = 0; tick < Station::kEngineRetrySeconds; ++tick) station->Tick();
  EXPECT_TRUE(QTest::qWaitFor([&] { return engine.connections() == 2; }, kWaitMs));
}

TEST_F(EngineFaultTest, APortListThatNeverComesIsAskedForAgainThenTheEngineIsReplaced) {
  HostileEngine engine({.answerPortList = false});
  auto station = StartStation(engine.port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.portListRequests() == 1; }, kWaitMs));

  for (int tick = 0; tick < PESocket::kPortListResendSeconds; ++tick) station->Tick();
  EXPECT_TRUE(QTest::qWaitFor([&] { return engine.portListRequests() == 2; }, kWaitMs));
  EXPECT_EQ(Shown("asking again"), 1);

  const int more = PESocket::kPortListGiveUpSeconds - PESocket::kPortListResendSeconds;
  for (int tick = 0; tick < more - 1; ++tick) station->Tick();
  EXPECT_TRUE(station->hasEngineConnection());
  station->Tick();
  EXPECT_FALSE(station->hasEngineConnection());
  EXPECT_EQ(Shown("did not answer the port-list request in 10 seconds"), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return engine.closedByClient() == 1; }, kWaitMs));

  for (int tick = 0; tick < Station::kEngineRetrySeconds; ++tick) station->Tick();
  EXPECT_TRUE(QTest::qWaitFor([&] { return engine.portListRequests() == 3; }, kWaitMs));
  EXPECT_EQ(engine.connections(), 2);
}

TEST_F(EngineFaultTest, TheEngineLinkKeepsTheConnectionAliveWhenIdle) {
  HostileEngine engine({});
  auto station = StartStation(engine.port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return station->core().ports().size() == 1; }, kWaitMs));
  int on = 0;
  socklen_t length = sizeof on;
  ASSERT_EQ(::getsockopt(static_cast<int>(Engine(*station)->socket().socketDescriptor()),
                         SOL_SOCKET, SO_KEEPALIVE, &on, &length),
            0);
  EXPECT_EQ(on, 1);
}

}  // namespace
}  // namespace kelvarin
