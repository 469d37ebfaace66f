#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "beacon/BeaconRecord.h"
#include "beacon/PositionRecord.h"
#include "digi/DupeWindow.h"
#include "settings/SettingsLimits.h"
#include "digi/DigiOptions.h"
#include "digi/RateLimiter.h"

namespace kelvarin {

class SettingsStore;

// A cross-port entry: frames taken under `call` also go out on the selected
// ports. Position j of `ports` holds j when port j is selected, -1 when not.
// The selection is kept as stored, so it may be shorter or longer than the
// port record's crossPortCount.
struct CrossPortEntry {
  std::string call;
  std::vector<std::int32_t> ports;
};

// Configuration and state of one radio port of the packet engine. Everything
// but `dupeTable` comes from the settings store and is replaced by every
// Load; the duplicate table lives as long as the record.
struct PortRecord {
  bool enabled = true;
  int maxHops = 3;
  BeaconRecord beacon;
  PositionRecord position;
  int portIndex = 0;
  std::string myCall = "NOCALL";
  int dupeTime = 20;
  std::vector<std::string> aliases;
  DupeWindow dupeTable;
  bool relay = true;
  bool relaySub = true;
  bool wide = false;
  bool wideSub = false;
  bool trace = false;
  bool traceSub = false;
  bool traceN = false;
  bool wideN = false;
  bool wideNAsTraceN = false;
  int wideNLimit = 2;
  std::vector<CrossPortEntry> crossPaths;
  int crossPortCount = 0;
  int rf2iMode = kRf2iNothing;
  DigiOptions options;
  // State of the rate limits: like the duplicate table, it survives a Load.
  RateLimiter rateLimiter;
};

// A record for engine port `portIndex` with its defaults, loaded from `store`.
PortRecord CreatePortRecord(const SettingsStore& store, int portIndex);

// Reads every setting of the port again, in this order: the digipeater
// switches and lists, the beacon and position settings, the cross-port
// entries, the RF to Internet mode. The duplicate table is left alone.
void LoadPortRecord(PortRecord& port, const SettingsStore& store);

// The single steps of LoadPortRecord, each replacing what it reads.
void LoadDigiSettings(PortRecord& port, const SettingsStore& store);
void LoadCrossPortSettings(PortRecord& port, const SettingsStore& store);
void LoadRf2iSettings(PortRecord& port, const SettingsStore& store);

}  // namespace kelvarin
