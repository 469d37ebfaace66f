// The station runs every port's beacons from its tick and sends them all on
// "Send Beacon"; ports come from the engine's port list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SentUnit.h"
#include "settings/MemorySettingsStore.h"
#include "station/StationCore.h"
#include "engine/UnitReceiver.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

using test::ReadSentUnit;

struct StationUnderTest {
  MemorySettingsStore store;
  test::RecordingMonitor monitor;
  test::FixedClock clock;
  test::RecordingSender engine;
  StationCore core{store, monitor, clock};

  // `setUp`: ports 0 and 1 have calls and positions; otherwise the store is
  // as a fresh install leaves it.
  explicit StationUnderTest(const std::string& portList, bool setUp = true) {
    if (setUp) {
      for (const char* port : {"0", "1"}) {
        store.WriteProfileString(kSettingsSection, std::string("LATITUDE") + port, "4903.50N");
        store.WriteProfileString(kSettingsSection, std::string("LONGITUDE") + port, "07201.75W");
      }
      store.WriteProfileString(kSettingsSection, "MYCALL0", "N0CALL-1");
      store.WriteProfileString(kSettingsSection, "MYCALL1", "N0CALL-2");
    }
    core.SetEngine(&engine);
    EngineUnit unit;
    unit.header.kind = static_cast<std::uint16_t>(UnitKind::PortList);
    unit.data = {reinterpret_cast<const std::uint8_t*>(portList.data()), portList.size()};
    core.OnUnit(unit);
    engine.units.clear();  // the monitor and raw-frame requests
  }

  // "port:first info character" of every unit sent since the last call.
  std::vector<std::string> Sent() {
    std::vector<std::string> sent;
    for (const auto& bytes : engine.units) {
      const auto unit = ReadSentUnit(bytes);
      sent.push_back(std::to_string(unit.port) + ":" + unit.from + ":" + unit.info.substr(0, 1));
    }
    engine.units.clear();
    return sent;
  }
};

TEST(StationBeacons, TickSendsEveryPortsReportsInPortOrder) {
  StationUnderTest station("2;Port1;Port2;");
  for (int i = 0; i < 9; ++i) station.core.Tick();
  EXPECT_TRUE(station.Sent().empty());
  station.core.Tick();
  EXPECT_EQ(station.Sent(), (std::vector<std::string>{"0:N0CALL-1:=", "1:N0CALL-2:="}));
  for (int i = 0; i < 10; ++i) station.core.Tick();
  EXPECT_EQ(station.Sent(), (std::vector<std::string>{"0:N0CALL-1:>", "1:N0CALL-2:>"}));
}

TEST(StationBeacons, SendBeaconSendsEveryPortNowAndKeepsTheSchedule) {
  StationUnderTest station("2;Port1;Port2;");
  station.core.SendBeaconsNow();
  EXPECT_EQ(station.Sent(), (std::vector<std::string>{
                                "0:N0CALL-1:>", "0:N0CALL-1:=", "1:N0CALL-2:>", "1:N0CALL-2:="}));
  for (int i = 0; i < 10; ++i) station.core.Tick();
  EXPECT_EQ(station.Sent().size(), 2u);  // the first timed reports, on time

  // A reload (closing the property sheet) does not restart the countdowns.
  station.core.ReloadSettings();
  for (int i = 0; i < 10; ++i) station.core.Tick();
  EXPECT_EQ(station.Sent().size(), 2u);

  station.core.SetEngine(nullptr);
  station.core.SendBeaconsNow();
  EXPECT_TRUE(station.engine.units.empty());
}

TEST(StationBeacons, FreshInstallTransmitsNothingAndSaysWhyOncePerLoad) {
  StationUnderTest station("2;Port1;Port2;", /*setUp=*/false);
  station.store.WriteProfileString(kSettingsSection, "MYCALL1", "N0CALL-99");
  // The port list loaded the records: one line per port about its call and
  // one about its position, in the "All" monitor only.
  const std::vector<std::string> expected = {
      "Port1 transmits nothing (no digipeat, beacon, position report or Internet to RF): no "
      "station call is set (MYCALL0 is \"NOCALL\"). Set your call on the Port1::Digi page "
      "(DigiCall) or with --set MYCALL0=<your call>.",
      "Port1 sends no position report: no position is set (LATITUDE0 and LONGITUDE0 are absent "
      "or zero). Set it on the Port1::Station page or with --set LATITUDE0=4903.50N --set "
      "LONGITUDE0=07201.75W (your own position).",
      "Port2 transmits nothing (no digipeat, beacon, position report or Internet to RF): no "
      "station call is set (MYCALL1 is \"NOCALL\"). Set your call on the Port2::Digi page "
      "(DigiCall) or with --set MYCALL1=<your call>.",
      "Port2 sends no position report: no position is set (LATITUDE1 and LONGITUDE1 are absent "
      "or zero). Set it on the Port2::Station page or with --set LATITUDE1=4903.50N --set "
      "LONGITUDE1=07201.75W (your own position).",
  };
  EXPECT_EQ(station.core.warnings(), expected);
  ASSERT_EQ(station.monitor.shown.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(station.monitor.shown[i].monitor, kMonitorAll);
    EXPECT_EQ(station.monitor.shown[i].text, expected[i] + "\r");
  }

  for (int i = 0; i < 3700; ++i) station.core.Tick();
  station.core.SendBeaconsNow();
  EXPECT_TRUE(station.Sent().empty());
  EXPECT_EQ(station.monitor.shown.size(), expected.size());  // nothing more said

  // A reload says it again, about the calls as they are now.
  station.core.ReloadSettings();
  ASSERT_EQ(station.core.warnings().size(), 4u);
  EXPECT_NE(
      station.core.warnings()[2].find(
          "MYCALL1 \"N0CALL-99\" is not a valid AX.25 call (1 to 6 capital letters or digits, "
          "optional -SSID 0 to 15)"),
      std::string::npos);
  EXPECT_EQ(station.monitor.shown.size(), 2 * expected.size());

  // With a call and a position set, the reload clears the warnings and the
  // port sends; the other port still does not.
  station.store.WriteProfileString(kSettingsSection, "MYCALL0", "N0CALL-10");
  station.store.WriteProfileString(kSettingsSection, "LATITUDE0", "4903.50N");
  station.store.WriteProfileString(kSettingsSection, "LONGITUDE0", "07201.75W");
  station.core.ReloadSettings();
  EXPECT_EQ(station.core.warnings().size(), 2u);
  station.core.SendBeaconsNow();
  EXPECT_EQ(station.Sent(), (std::vector<std::string>{"0:N0CALL-10:>", "0:N0CALL-10:="}));
}

}  // namespace
}  // namespace kelvarin
