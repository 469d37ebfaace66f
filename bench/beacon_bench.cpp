// The one-second tick runs the beacon countdowns of every port; a tick that
// sends builds the information field and the engine unit on the main thread.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <vector>

#include "settings/MemorySettingsStore.h"
#include "beacon/BeaconSend.h"
#include "beacon/BeaconSettings.h"
#include "beacon/BeaconTick.h"

namespace {

using namespace kelvarin;

class CountingSender : public EngineSender {
 public:
  void SendUnit(std::span<const std::uint8_t> unit) override { bytes += unit.size(); }
  std::size_t bytes = 0;
};

struct Port {
  BeaconRecord beacon;
  PositionRecord position;
};

// One tick over 100 ports whose countdowns all run (nothing is due).
void BM_TickHundredPorts(benchmark::State& state) {
  MemorySettingsStore store;
  store.WriteProfileInt(kSettingsSection, "BTIME0", 30);
  std::vector<Port> ports(100);
  for (std::size_t p = 0; p < ports.size(); ++p) {
    LoadBeaconSettings(ports[p].beacon, store, static_cast<int>(p));
    LoadPositionSettings(ports[p].position, store, static_cast<int>(p));
  }
  CountingSender sender;
  for (auto _ : state) {
    for (auto& port : ports) {
      port.beacon.countdown = 1000;
      port.position.countdown = 1000;
      TickPortBeacons(port.beacon, port.position, store, &sender);
    }
    benchmark::DoNotOptimize(ports.data());
  }
}
BENCHMARK(BM_TickHundredPorts);

// "Send Beacon" on one port: both frames built and handed to the engine.
void BM_SendBeaconsNowOnePort(benchmark::State& state) {
  MemorySettingsStore store;
  store.WriteProfileString(kSettingsSection, "MYCALL0", "N0CALL-10");
  store.WriteProfileString(kSettingsSection, "VIAPATH0", "WIDE1-1,WIDE2-2");
  store.WriteProfileString(kSettingsSection, "POSVIA0", "WIDE1-1,WIDE2-2");
  store.WriteProfileString(kSettingsSection, "LATITUDE0", "4903.50N");
  store.WriteProfileString(kSettingsSection, "LONGITUDE0", "07201.75W");
  store.WriteProfileInt(kSettingsSection, "PHGENABLE0", 1);
  store.WriteProfileString(kSettingsSection, "PHG0", "5130");
  Port port;
  LoadBeaconSettings(port.beacon, store, 0);
  LoadPositionSettings(port.position, store, 0);
  CountingSender sender;
  for (auto _ : state) SendPortBeaconsNow(port.beacon, port.position, store, &sender);
  benchmark::DoNotOptimize(sender.bytes);
}
BENCHMARK(BM_SendBeaconsNowOnePort);

}  // namespace
