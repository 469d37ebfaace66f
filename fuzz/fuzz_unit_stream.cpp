// The engine's byte stream, cut into chunks the input chooses: every unit
// must come out whole and the same as when the stream arrives in one piece,
// and the station (port list, raw frames through the digipeater and the RF
// to Internet gate, monitor texts, own transmissions, the second tick) must
// hold up to whatever the units carry.
//
// Input: one byte k (0..7), k bytes of chunk sizes (each 1..256, used in
// turn), then the stream.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "station/StationCore.h"
#include "engine/UnitReceiver.h"
#include "support/Recorders.h"

namespace kelvarin::fuzz {
namespace {

constexpr std::size_t kMaxChunkSizes = 7;
constexpr std::size_t kChunksPerTick = 8;

struct Received {
  UnitHeader header;
  std::vector<std::uint8_t> data;
};

// Checks and keeps every unit, and hands it on to `next` when there is one.
class Collector : public UnitHandler {
 public:
  explicit Collector(UnitHandler* next = nullptr) : next_(next) {}
  void OnUnit(const EngineUnit& unit) override {
    FUZZ_CHECK(unit.data.size() == unit.header.dataLength);
    FUZZ_CHECK(unit.data.size() <= kMaxReceiveDataLength);
    // Text units are read as C text, so the zero must really be there.
    FUZZ_CHECK(unit.data.data()[unit.data.size()] == 0);
    FUZZ_CHECK(unit.header.port < 250);
    units.push_back({unit.header, {unit.data.begin(), unit.data.end()}});
    if (next_ != nullptr) next_->OnUnit(unit);
  }
  std::vector<Received> units;

 private:
  UnitHandler* next_;
};

bool SameUnit(const Received& a, const Received& b) {
  return a.header.port == b.header.port && a.header.kind == b.header.kind &&
         a.header.callFrom == b.header.callFrom && a.header.callTo == b.header.callTo &&
         a.header.dataLength == b.header.dataLength && a.data == b.data;
}

// A station that digipeats by every rule and gates everything it hears on
// its first ports, so every frame goes the longest way through.
const MemorySettingsStore& StationSettings() {
  static const MemorySettingsStore store = [] {
    MemorySettingsStore s;
    for (int n = 0; n < 4; ++n) {
      const std::string i = std::to_string(n);
      for (const char* key : {"WIDEN", "TRACEN", "WIDE", "TRACE"}) {
        s.WriteProfileInt(kSettingsSection, key + i, 1);
      }
      s.WriteProfileInt(kSettingsSection, "RF2I-" + i, 2);
      s.WriteProfileString(kSettingsSection, "MYCALL" + i, "N0DIGI-" + i);
      s.WriteProfileInt(kSettingsSection, "ALIAS" + i, 1);
      s.WriteProfileString(kSettingsSection, "ALIAS" + i + "-0", "LINK");
    }
    return s;
  }();
  return store;
}

}  // namespace
}  // namespace kelvarin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvarin;
  using namespace kelvarin::fuzz;
  std::span<const std::uint8_t> input(data, size);
  if (input.empty()) return 0;
  const std::size_t sizeCount =
      std::min<std::size_t>(input[0] % (kMaxChunkSizes + 1), input.size() - 1);
  const std::span<const std::uint8_t> sizes = input.subspan(1, sizeCount);
  const std::span<const std::uint8_t> stream = input.subspan(1 + sizeCount);

  UnitReceiver whole;
  Collector wholeUnits;
  whole.Feed(stream, wholeUnits);

  MemorySettingsStore store = StationSettings();
  CheckingMonitor monitor;
  test::FixedClock clock;
  CheckingSender engine;
  CheckingServer server;
  StationCore station(store, monitor, clock);
  station.SetEngine(&engine);
  station.SetServer(&server);

  UnitReceiver chunked;
  Collector chunkedUnits(&station);
  std::size_t next = 0;
  std::size_t chunks = 0;
  for (std::size_t at = 0; at < stream.size();) {
    std::size_t n = sizes.empty() ? 1 : std::size_t{sizes[next++ % sizes.size()]} + 1;
    n = std::min(n, stream.size() - at);
    chunked.Feed(stream.subspan(at, n), chunkedUnits);
    at += n;
    // A second passes every few chunks: often enough that beacons fall due
    // and duplicates age between units, rare enough that the per-port work
    // of the tick does not starve the stream of executions.
    if (++chunks % kChunksPerTick == 0) station.Tick();
  }
  station.Tick();
  // An empty chunk changes nothing.
  chunked.Feed({}, chunkedUnits);

  FUZZ_CHECK(wholeUnits.units.size() == chunkedUnits.units.size());
  for (std::size_t i = 0; i < wholeUnits.units.size(); ++i) {
    FUZZ_CHECK(SameUnit(wholeUnits.units[i], chunkedUnits.units[i]));
  }
  FUZZ_CHECK(whole.state() == chunked.state());
  FUZZ_CHECK(whole.oversizedUnits() == chunked.oversizedUnits());
  FUZZ_CHECK(whole.broken() == chunked.broken());

  FUZZ_CHECK(station.portNames().count() <= kMaxPorts);
  FUZZ_CHECK(station.ports().size() <= static_cast<std::size_t>(kMaxPorts));
  for (const std::string& description : station.portNames().descriptions) {
    FUZZ_CHECK(description.size() <= kMaxPortDescription);
    FUZZ_CHECK(description.find(';') == std::string::npos);
  }
  for (int m = 0; m < 2 + kMaxPorts + 1; ++m) (void)station.MonitorName(m);
  return 0;
}
