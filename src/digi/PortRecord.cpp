#include "digi/PortRecord.h"

#include <algorithm>
#include <string_view>

#include "base/SettingsStore.h"
#include "beacon/BeaconSettings.h"
#include "digi/DigiKeys.h"

namespace kelvarin {

namespace {

std::string Cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// A stored count below zero means no entries.
int ReadCount(const SettingsStore& store, const std::string& key, int limit) {
  return std::clamp(store.GetProfileInt(kSettingsSection, key, 0), 0, limit);
}

bool ReadFlag(const SettingsStore& store, std::string_view name, int port, int def) {
  return store.GetProfileInt(kSettingsSection, PortKey(name, port), def) != 0;
}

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
  std::string_view name;
  bool PortRecord::*field;
  int def;
};

constexpr FlagKey kRuleFlags[] = {
    {"RELAY", &PortRecord::relay, 1},   {"RELAYSUB", &PortRecord::relaySub, 1},
    {"WIDE", &PortRecord::wide, 0},     {"WIDESUB", &PortRecord::wideSub, 0},
    {"TRACE", &PortRecord::trace, 0},   {"TRACESUB", &PortRecord::traceSub, 0},
    {"TRACEN", &PortRecord::traceN, 0}, {"WIDEN", &PortRecord::wideN, 0},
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

  port.enabled = ReadFlag(store, "ENABLEDIGI", n, 1);
  port.maxHops = store.GetProfileInt(kSettingsSection, PortKey("MAXHOPS", n), 3);
  port.myCall = Cut(store.GetProfileString(kSettingsSection, PortKey("MYCALL", n), "NOCALL"),
                    kMaxMyCallLength);
  port.dupeTime = store.GetProfileInt(kSettingsSection, PortKey("DUPETIME", n), 20);

  port.aliases.clear();
  const int aliasCount = ReadCount(store, PortKey("ALIAS", n), kMaxAliases);
  for (int i = 0; i < aliasCount; ++i) {
    port.aliases.push_back(
        Cut(store.GetProfileString(kSettingsSection, AliasKey(n, i), ""), kMaxAliasLength));
  }

  for (const FlagKey& flag : kRuleFlags) port.*flag.field = ReadFlag(store, flag.name, n, flag.def);
  port.wideNLimit = store.GetProfileInt(kSettingsSection, PortKey("WIDENLIMIT", n), 2);
  port.wideNAsTraceN = ReadFlag(store, "WIDENASTRACEN", n, 0);
}

void LoadCrossPortSettings(PortRecord& port, const SettingsStore& store) {
  const int n = port.portIndex;
  port.crossPaths.clear();
  port.crossPortCount = 0;
  const int count = ReadCount(store, PortKey("XPATHS_COUNT", n), kMaxCrossPortEntries);
  for (int i = 0; i < count; ++i) {
    CrossPortEntry entry;
    entry.call =
        Cut(store.GetProfileString(kSettingsSection, CrossCallKey(i, n), ""), kMaxCrossCallLength);
    if (auto bytes = store.GetProfileBinary(kSettingsSection, CrossPortsKey(i, n))) {
      entry.ports = ParseSelection(*bytes);
    }
    port.crossPortCount = static_cast<int>(entry.ports.size());
    port.crossPaths.push_back(std::move(entry));
  }
}

void LoadRf2iSettings(PortRecord& port, const SettingsStore& store) {
  port.rf2iMode = store.GetProfileInt(kSettingsSection, PortKey("RF2I-", port.portIndex), 0);
}

}  // namespace kelvarin
