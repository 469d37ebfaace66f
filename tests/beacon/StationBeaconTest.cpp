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

  explicit StationUnderTest(const std::string& portList) {
    store.WriteProfileString(kSettingsSection, "MYCALL1", "N0CALL-2");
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
  EXPECT_EQ(station.Sent(), (std::vector<std::string>{"0:NOCALL:=", "1:N0CALL-2:="}));
  for (int i = 0; i < 10; ++i) station.core.Tick();
  EXPECT_EQ(station.Sent(), (std::vector<std::string>{"0:NOCALL:>", "1:N0CALL-2:>"}));
}

TEST(StationBeacons, SendBeaconSendsEveryPortNowAndKeepsTheSchedule) {
  StationUnderTest station("2;Port1;Port2;");
  station.core.SendBeaconsNow();
  EXPECT_EQ(station.Sent(),
            (std::vector<std::string>{"0:NOCALL:>", "0:NOCALL:=", "1:N0CALL-2:>", "1:N0CALL-2:="}));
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

}  // namespace
}  // namespace kelvarin
