#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SentUnit.h"
#include "settings/MemorySettingsStore.h"
#include "beacon/BeaconSettings.h"
#include "beacon/BeaconTick.h"
#include "digi/PortRecord.h"
#include "digi/PortTick.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

using test::ReadSentUnit;
using test::RecordingSender;

// A port record driven by the port's one-second tick, remembering on which
// tick each text beacon ('>') and position report ('=') went out.
struct PortUnderTest {
  MemorySettingsStore store;
  RecordingSender sender;
  PortRecord record;
  BeaconRecord& beacon = record.beacon;
  PositionRecord& position = record.position;
  int ticks = 0;
  std::vector<int> beaconTicks;
  std::vector<int> positionTicks;

  // A port set up to transmit: a call and a position.
  // (Port 1 too, for the tests that send on every port.)
  PortUnderTest() {
    for (const char* n : {"0", "1"}) {
      store.WriteProfileString(kSettingsSection, std::string("MYCALL") + n, "N0CALL-10");
      store.WriteProfileString(kSettingsSection, std::string("LATITUDE") + n, "4903.50N");
      store.WriteProfileString(kSettingsSection, std::string("LONGITUDE") + n, "07201.75W");
    }
  }

  void Load() { LoadPortRecord(record, store); }
  void Tick(int count) {
    for (int i = 0; i < count; ++i) {
      ++ticks;
      const std::size_t before = sender.units.size();
      PortSecondTick(record, store, &sender);
      for (std::size_t u = before; u < sender.units.size(); ++u) {
        const char first = ReadSentUnit(sender.units[u]).info.at(0);
        (first == '>' ? beaconTicks : positionTicks).push_back(ticks);
      }
    }
  }
};

TEST(BeaconSchedule, EmptyStoreSendsPositionOnTenthTickBeaconOnTwentiethThenEvery1800) {
  PortUnderTest port;
  port.Load();
  port.Tick(3700);
  EXPECT_EQ(port.positionTicks, (std::vector<int>{10, 1810, 3610}));
  EXPECT_EQ(port.beaconTicks, (std::vector<int>{20, 1820, 3620}));
  // Within one tick the text beacon goes before the position report.
  PortUnderTest same;
  same.store.WriteProfileInt(kSettingsSection, "BTIME0", 1);
  same.store.WriteProfileInt(kSettingsSection, "POSEVERY0", 1);
  same.Load();
  same.Tick(20);
  same.beacon.countdown = 1;
  same.position.countdown = 1;
  const std::size_t before = same.sender.units.size();
  same.Tick(1);
  ASSERT_EQ(same.sender.units.size(), before + 2);
  EXPECT_EQ(ReadSentUnit(same.sender.units[before]).info.at(0), '>');
  EXPECT_EQ(ReadSentUnit(same.sender.units[before + 1]).info.at(0), '=');
}

TEST(BeaconSchedule, ZeroOrNegativePeriodSendsNothingTimedButSendBeaconStillSends) {
  for (int minutes : {0, -1, -30}) {
    SCOPED_TRACE(minutes);
    PortUnderTest port;
    port.store.WriteProfileInt(kSettingsSection, "BTIME0", minutes);
    port.store.WriteProfileInt(kSettingsSection, "POSEVERY0", minutes);
    port.Load();
    EXPECT_EQ(port.beacon.period, 0);
    EXPECT_EQ(port.position.period, 0);
    port.Tick(4000);
    EXPECT_TRUE(port.sender.units.empty());

    std::vector<PortRecord> ports;
    for (int p = 0; p < 2; ++p) ports.push_back(CreatePortRecord(port.store, p));
    ports[1].beacon.countdown = 7;
    SendBeaconsNow(ports, port.store, &port.sender);
    ASSERT_EQ(port.sender.units.size(), 4u);
    const char* order[] = {">", "=", ">", "="};
    for (std::size_t u = 0; u < 4; ++u) {
      const auto unit = ReadSentUnit(port.sender.units[u]);
      EXPECT_EQ(unit.info.substr(0, 1), order[u]);
      EXPECT_EQ(unit.port, static_cast<int>(u / 2));
    }
    // Port 1 has no keys of its own, so it runs on the defaults.
    EXPECT_EQ(ports[0].beacon.countdown, 0);
    EXPECT_EQ(ports[0].position.countdown, 0);
    EXPECT_EQ(ports[1].beacon.countdown, 7);
    EXPECT_EQ(ports[1].position.countdown, kFirstPositionCountdown);
  }
}

TEST(BeaconSchedule, SendBeaconLeavesRunningCountdownsAlone) {
  PortUnderTest port;
  port.Load();
  port.Tick(5);
  SendPortBeaconsNow(port.beacon, port.position, port.store, &port.sender);
  EXPECT_EQ(port.sender.units.size(), 2u);
  port.Tick(15);
  EXPECT_EQ(port.positionTicks, (std::vector<int>{10}));
  EXPECT_EQ(port.beaconTicks, (std::vector<int>{20}));
}

TEST(BeaconSchedule, ReloadKeepsRunningCountdownAndNewPeriodFollowsNextSend) {
  PortUnderTest port;
  port.Load();
  port.Tick(5);
  port.store.WriteProfileInt(kSettingsSection, "BTIME0", 1);
  port.store.WriteProfileInt(kSettingsSection, "POSEVERY0", 2);
  port.Load();
  EXPECT_EQ(port.beacon.countdown, 15);
  EXPECT_EQ(port.position.countdown, 5);
  port.Tick(200);
  EXPECT_EQ(port.beaconTicks, (std::vector<int>{20, 80, 140, 200}));
  EXPECT_EQ(port.positionTicks, (std::vector<int>{10, 130}));
}

TEST(BeaconSchedule, DisabledCountdownFreezesAndResumes) {
  PortUnderTest port;
  port.Load();
  port.Tick(5);
  port.store.WriteProfileInt(kSettingsSection, "BTIME0", 0);
  port.store.WriteProfileInt(kSettingsSection, "POSEVERY0", 0);
  port.Load();
  port.Tick(100);
  EXPECT_TRUE(port.sender.units.empty());
  EXPECT_EQ(port.beacon.countdown, 15);
  EXPECT_EQ(port.position.countdown, 5);

  port.store.WriteProfileInt(kSettingsSection, "BTIME0", 30);
  port.store.WriteProfileInt(kSettingsSection, "POSEVERY0", 30);
  port.Load();
  port.Tick(15);
  EXPECT_EQ(port.positionTicks, (std::vector<int>{110}));
  EXPECT_EQ(port.beaconTicks, (std::vector<int>{120}));
}

TEST(BeaconSchedule, BeaconEnabledLaterStartsWithFirstCountdown) {
  PortUnderTest port;
  port.store.WriteProfileInt(kSettingsSection, "BTIME0", 0);
  port.store.WriteProfileInt(kSettingsSection, "POSEVERY0", 0);
  port.Load();
  port.Tick(50);
  EXPECT_EQ(port.beacon.countdown, 0);
  port.store.WriteProfileInt(kSettingsSection, "BTIME0", 10);
  port.store.WriteProfileInt(kSettingsSection, "POSEVERY0", 10);
  port.Load();
  EXPECT_EQ(port.beacon.countdown, kFirstBeaconCountdown);
  EXPECT_EQ(port.position.countdown, kFirstPositionCountdown);
  port.Tick(700);
  EXPECT_EQ(port.positionTicks, (std::vector<int>{60, 660}));
  EXPECT_EQ(port.beaconTicks, (std::vector<int>{70, 670}));
}

TEST(BeaconSchedule, WithoutEngineConnectionNothingIsSentAndTheScheduleGoesOn) {
  MemorySettingsStore store;
  BeaconRecord beacon;
  PositionRecord position;
  LoadBeaconSettings(beacon, store, 0);
  LoadPositionSettings(position, store, 0);
  for (int i = 0; i < 20; ++i) TickPortBeacons(beacon, position, store, nullptr);
  EXPECT_EQ(beacon.countdown, 1800);
  EXPECT_EQ(position.countdown, 1790);
  SendPortBeaconsNow(beacon, position, store, nullptr);
}

TEST(BeaconSchedule, HugePeriodIsHeldWithoutOverflow) {
  PortUnderTest port;
  port.store.WriteProfileInt(kSettingsSection, "BTIME0", 2147483647);
  port.Load();
  EXPECT_GT(port.beacon.period, 0);
  port.Tick(20);
  EXPECT_EQ(port.beaconTicks, (std::vector<int>{20}));
}

}  // namespace
}  // namespace kelvarin
