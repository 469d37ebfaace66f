#include "digi/PortRecord.h"

#include <algorithm>
#include <string_view>

#include "base/SettingsStore.h"
#include "beacon/BeaconSettings.h"
#include "settings/Keys.h"

namespace kelvarin {

namespace {

// The selection is stored as 4-byte little-endian values, one per port; a
// trailing piece shorter than 4 bytes is no value.
std::vector<std::int32_t> ParseSelection(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::int32_t> values(bytes.size() / 4);
  for (std::size_t v = 0; v < values.size(); ++v) {
    const std::uint8_t* b = &bytes[v * 4];
    values[v] = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
        static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
  }
  return values;
}

// The rule switches have no default of their own during a load: a key that is
// missing takes the value its reader passes, not what the record held.
void ClearRuleFlags(PortRecord& port) {
  port.relay = port.relaySub = port.wide = port.wideSub = false;
  port.trace = port.traceSub = port.traceN = port.wideN = port.wideNAsTraceN = false;
}

struct FlagKey {
  const BoolKey<1>& key;
  bool PortRecord::*field;
};

constexpr FlagKey kRuleFlags[] = {
    {keys::kRelay, &PortRecord::relay},   {keys::kRelaySub, &PortRecord::relaySub},
    {keys::kWide, &PortRecord::wide},     {keys::kWideSub, &PortRecord::wideSub},
    {keys::kTrace, &PortRecord::trace},   {keys::kTraceSub, &PortRecord::traceSub},
    {keys::kTraceN, &PortRecord::traceN}, {keys::kWideN, &PortRecord::wideN},
};

}  // namespace

PortRecord CreatePortRecord(const SettingsStore& store, int portIndex) {
  PortRecord port;
  port.portIndex = portIndex;
  LoadPortRecord(port, store);
  return port;
}

void LoadPortRecord(PortRecord& port, const SettingsStore& store) {
  LoadDigiSettings(port, store);
  LoadBeaconSettings(port.beacon, store, port.portIndex);
  LoadPositionSettings(port.position, store, port.portIndex);
  LoadCrossPortSettings(port, store);
  LoadRf2iSettings(port, store);
}

void LoadDigiSettings(PortRecord& port, const SettingsStore& store) {
  const int n = port.portIndex;
  ClearRuleFlags(port);

  port.enabled = keys::kEnableDigi(n).Read(store);
  port.maxHops = keys::kMaxHops(n).Read(store);
  port.myCall = keys::kMyCall(n).Read(store);
  port.dupeTime = keys::kDupeTime(n).Read(store);

  port.aliases.clear();
  const int aliasCount = keys::kAliasCount(n).ReadInRange(store);
  for (int i = 0; i < aliasCount; ++i) port.aliases.push_back(keys::kAlias(n, i).Read(store));

  for (const FlagKey& flag : kRuleFlags) port.*flag.field = flag.key(n).Read(store);
  port.wideNLimit = keys::kWideNLimit(n).Read(store);
  port.wideNAsTraceN = keys::kWideNAsTraceN(n).Read(store);
  port.options = LoadDigiOptions(store, n);
}

void LoadCrossPortSettings(PortRecord& port, const SettingsStore& store) {
  const int n = port.portIndex;
  port.crossPaths.clear();
  port.crossPortCount = 0;
  const int count = keys::kCrossCount(n).ReadInRange(store);
  for (int i = 0; i < count; ++i) {
    CrossPortEntry entry;
    entry.call = keys::kCrossCall(i, n).Read(store);
    if (auto bytes = keys::kCrossPorts(i, n).Read(store)) entry.ports = ParseSelection(*bytes);
    port.crossPortCount = static_cast<int>(entry.ports.size());
    port.crossPaths.push_back(std::move(entry));
  }
}

void LoadRf2iSettings(PortRecord& port, const SettingsStore& store) {
  port.rf2iMode = keys::kRf2iMode(port.portIndex).Read(store);
}

}  // namespace kelvarin
