// The station against a simulated packet engine on loopback TCP: what it asks
// for, what it digipeats, how it treats its own transmissions, and how it
// comes back after the engine goes away. Time passes through Tick() only;
// the waits are for bytes on the loopback connection.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "settings/MemorySettingsStore.h"
#include "station/Station.h"
#include "sim/SimEngine.h"
#include "support/Recorders.h"
#include "support/TestApp.h"

namespace kelvarin {
namespace {

using sim::SimEngine;
using sim::Transmission;

constexpr int kWaitMs = 5000;

class StationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApp();
    engine_.AddPort("Port1 first radio");
    engine_.AddPort("Port2 second radio");
    ASSERT_TRUE(engine_.Listen(0));
    connect(&engine_, &SimEngine::UnitReceived,
            [this](int, char kind, const QByteArray&, const QByteArray&, const QByteArray&) {
              kinds_ += kind;
            });
    store_.WriteProfileString(kSettingsSection, "ComputerName", "localhost");
    store_.WriteProfileInt(kSettingsSection, "Port", engine_.serverPort());
    for (int port : {0, 1}) {
      store_.WriteProfileString(kSettingsSection, "MYCALL" + std::to_string(port), "N0CALL-10");
      store_.WriteProfileInt(kSettingsSection, "WIDEN" + std::to_string(port), 1);
    }
  }

  // A station that has connected and asked for monitor text and raw frames.
  std::unique_ptr<Station> StartStation() {
    auto station = std::make_unique<Station>(store_, monitor_, clock_,
                                             Station::ConnectFailurePolicy::RetryQuietly);
    station->Start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine_.rawClientCount() == 1; }, kWaitMs));
    return station;
  }

  bool WaitForTransmissions(std::size_t count) {
    return QTest::qWaitFor([&] { return engine_.transmitted().size() >= count; }, kWaitMs);
  }

  static std::uint64_t Counted(const Station& station, EngineLinkReason reason) {
    return station.core().view().counters().engineLink[static_cast<std::size_t>(reason)];
  }

  bool Shown(std::string_view piece) const {
    for (const auto& s : monitor_.shown)
      if (s.text.find(piece) != std::string::npos) return true;
    return false;
  }

  static void connect(SimEngine* sender, auto signal, auto slot) {
    QObject::connect(sender, signal, slot);
  }

  SimEngine engine_;
  MemorySettingsStore store_;
  test::RecordingMonitor monitor_;
  test::FixedClock clock_;
  std::string kinds_;
};

TEST_F(StationTest, AsksForPortsThenMonitorTextThenRawFrames) {
  auto station = StartStation();
  EXPECT_EQ(kinds_, "Gmk");
  ASSERT_EQ(station->core().ports().size(), 2u);
  EXPECT_EQ(station->core().ports()[1].portIndex, 1);
  EXPECT_EQ(station->core().MonitorName(MonitorOfPort(1)), "Port2 second radio");
}

TEST_F(StationTest, DigipeatsOnThePortTheFrameWasHeardOn) {
  auto station = StartStation();
  engine_.Hear(1, "N0CALL-9>APRS,WIDE2-2:>hello");
  ASSERT_TRUE(WaitForTransmissions(1));
  EXPECT_EQ(engine_.transmitted()[0].port, 1);
  EXPECT_EQ(engine_.transmitted()[0].tnc2, "N0CALL-9>APRS,WIDE2-1:>hello");
  // The heard text reaches "All" and the port's monitor; the station's own
  // line goes to the lower panes.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return Shown("2:Fm N0CALL-9 To APRS Via WIDE2-1\r"); }, kWaitMs));
}

TEST_F(StationTest, OwnTransmissionReportMakesTheSamePacketADuplicate) {
  auto station = StartStation();
  // The engine reports a frame this station sent for another station ...
  const std::string text =
      " 1:Fm N0CALL-7 To APRS Via WIDE2-1 <UI pid=F0 Len=6 >[12:00:00]\r>relay\r";
  std::vector<std::uint8_t> unit;
  const auto header =
      EncodeUnitHeader(0, 'T', "N0CALL-7", "APRS", static_cast<std::uint32_t>(text.size()));
  unit.insert(unit.end(), header.begin(), header.end());
  unit.insert(unit.end(), text.begin(), text.end());
  engine_.SendToClients(unit);
  // ... and a neighbour repeats it back to us: not repeated again. The frame
  // after it shows that the first one was decided by then.
  engine_.Hear(0, "N0CALL-7>APRS,N0DIGI*,WIDE2-1:>relay");
  engine_.Hear(0, "N0CALL-9>APRS,WIDE2-2:>after");
  ASSERT_TRUE(WaitForTransmissions(1));
  QTest::qWait(50);
  ASSERT_EQ(engine_.transmitted().size(), 1u);
  EXPECT_EQ(engine_.transmitted()[0].tnc2, "N0CALL-9>APRS,WIDE2-1:>after");
}

TEST_F(StationTest, ReconnectsAfterTheEngineGoesAwayAndKeepsItsPortRecords) {
  auto station = StartStation();
  engine_.Hear(0, "N0CALL-9>APRS,WIDE2-2:>first");
  ASSERT_TRUE(WaitForTransmissions(1));
  ASSERT_FALSE(station->core().ports()[0].dupeTable.empty());

  engine_.AddPort("Port3 new radio");
  engine_.DisconnectClients();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !station->hasEngineConnection(); }, kWaitMs));
  EXPECT_TRUE(Shown("Connection to the packet engine lost"));

  for (int i = 0; i < Station::kEngineRetrySeconds - 1; ++i) station->Tick();
  QTest::qWait(50);
  EXPECT_EQ(engine_.clientCount(), 0) << "reconnected before its 10 seconds were over";
  station->Tick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine_.rawClientCount() == 1; }, kWaitMs));

  // The new list is matched by port number: the old records stay (with the
  // duplicate entry of the first frame), the new port gets a record.
  ASSERT_EQ(station->core().ports().size(), 3u);
  EXPECT_FALSE(station->core().ports()[0].dupeTable.empty());
  EXPECT_EQ(station->core().MonitorName(MonitorOfPort(2)), "Port3 new radio");

  engine_.Hear(0, "N0CALL-9>APRS,WIDE2-2:>second");
  ASSERT_TRUE(WaitForTransmissions(2));
  EXPECT_EQ(engine_.transmitted()[1].tnc2, "N0CALL-9>APRS,WIDE2-1:>second");
}

TEST_F(StationTest, GarbledUnitLengthStartsANewConnection) {
  auto station = StartStation();
  auto header = EncodeUnitHeader(0, 'K', "", "", 0xFFFFFFFFu);
  engine_.SendToClients(header);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !station->hasEngineConnection(); }, kWaitMs));
  EXPECT_TRUE(Shown("impossible length"));
  EXPECT_EQ(Counted(*station, EngineLinkReason::StreamOutOfStep), 1u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine_.clientCount() == 0; }, kWaitMs));
  for (int i = 0; i < Station::kEngineRetrySeconds; ++i) station->Tick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine_.rawClientCount() == 1; }, kWaitMs));
  engine_.Hear(0, "N0CALL-9>APRS,WIDE2-2:>good units again");
  ASSERT_TRUE(WaitForTransmissions(1));
  EXPECT_EQ(engine_.transmitted()[0].tnc2, "N0CALL-9>APRS,WIDE2-1:>good units again");
}

TEST_F(StationTest, HugePortListIsCutToTheTableBounds) {
  auto station = StartStation();
  std::string list = "500;";
  for (int i = 0; i < 500; ++i) list += std::string(1000, static_cast<char>('A' + i % 26)) + ";";
  auto unit = std::vector<std::uint8_t>();
  const auto header = EncodeUnitHeader(0, 'G', "", "", static_cast<std::uint32_t>(list.size()));
  unit.insert(unit.end(), header.begin(), header.end());
  unit.insert(unit.end(), list.begin(), list.end());
  engine_.SendToClients(unit);
  clock_.Advance(1234);
  engine_.Hear(0, "N0CALL-9>APRS,WIDE2-2:>still digipeating");
  ASSERT_TRUE(WaitForTransmissions(1));
  // A list over the 3000-byte unit limit is skipped whole, and counted; one
  // that fits is cut to 100 ports of 179 characters.
  EXPECT_EQ(station->core().ports().size(), 2u);
  EXPECT_EQ(Counted(*station, EngineLinkReason::OversizedUnitSkipped), 1u);
  // The frame after it is dated by the clock read for its read.
  EXPECT_EQ(station->core().view().heardOnPort(0)->LastHeardMs("N0CALL-9"), clock_.epochMs);
  list = "500;";
  for (int i = 0; i < 500; ++i) list += std::string(1, static_cast<char>('A' + i % 26)) + ";";
  list.replace(4, 1, std::string(1000, 'Z'));
  unit.clear();
  const auto header2 = EncodeUnitHeader(0, 'G', "", "", static_cast<std::uint32_t>(list.size()));
  unit.insert(unit.end(), header2.begin(), header2.end());
  unit.insert(unit.end(), list.begin(), list.end());
  engine_.SendToClients(unit);
  ASSERT_TRUE(QTest::qWaitFor([&] { return station->core().ports().size() == 100u; }, kWaitMs));
  EXPECT_EQ(station->core().MonitorName(MonitorOfPort(0)), std::string(179, 'Z'));
}

TEST_F(StationTest, UserDisconnectIsNotFollowedByReconnects) {
  auto station = StartStation();
  station->ConnectEngine();  // the menu command while connected: disconnect
  EXPECT_FALSE(station->hasEngineConnection());
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine_.clientCount() == 0; }, kWaitMs));
  for (int i = 0; i < 3 * Station::kEngineRetrySeconds; ++i) station->Tick();
  QTest::qWait(50);
  EXPECT_EQ(engine_.clientCount(), 0);
  EXPECT_FALSE(station->hasEngineConnection());
}

TEST_F(StationTest, ReconnectsAfterALossNeverAskTheUser) {
  Station station(store_, monitor_, clock_, Station::ConnectFailurePolicy::AskUser);
  int asked = 0;
  QObject::connect(&station, &Station::engineConnectFailed, [&] { ++asked; });
  station.Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine_.rawClientCount() == 1; }, kWaitMs));
  const quint16 port = engine_.serverPort();
  engine_.Close();  // the engine goes away and stays away for two rounds
  ASSERT_TRUE(QTest::qWaitFor([&] { return !station.hasEngineConnection(); }, kWaitMs));
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < Station::kEngineRetrySeconds; ++i) station.Tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !station.hasEngineConnection(); }, kWaitMs));
    QTest::qWait(20);
  }
  EXPECT_EQ(asked, 0);
  ASSERT_TRUE(engine_.Listen(port));
  for (int i = 0; i < Station::kEngineRetrySeconds; ++i) station.Tick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine_.rawClientCount() == 1; }, kWaitMs));
}

TEST_F(StationTest, HeadlessRetriesAFailedConnectEveryTenSeconds) {
  const quint16 port = engine_.serverPort();
  engine_.Close();
  Station station(store_, monitor_, clock_, Station::ConnectFailurePolicy::RetryQuietly);
  bool failed = false;
  QObject::connect(&station, &Station::engineConnectFailed, [&] { failed = true; });
  station.Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return failed; }, kWaitMs));
  EXPECT_FALSE(station.hasEngineConnection());

  ASSERT_TRUE(engine_.Listen(port));
  for (int i = 0; i < Station::kEngineRetrySeconds; ++i) station.Tick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine_.rawClientCount() == 1; }, kWaitMs));
  EXPECT_TRUE(station.hasEngineConnection());
}

}  // namespace
}  // namespace kelvarin
