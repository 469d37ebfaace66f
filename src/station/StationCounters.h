#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "beacon/BeaconOutcome.h"
#include "digi/DigiOutcome.h"
#include "engine/EngineOutcome.h"
#include "gateway/GatewayOutcome.h"

namespace kelvarin {

// What one port has done since start-up. Plain counters indexed by the
// outcome enums: counting a decision is one increment.
struct PortCounters {
  std::uint64_t heard = 0;
  std::array<std::uint64_t, kDigiReasonCount> digi{};  // by reason
  std::array<std::uint64_t, kDigiRuleCount> rules{};   // digipeated, by rule
  std::uint64_t crossPortOut = 0;  // copies of frames heard here, sent on other ports
  std::uint64_t crossPortIn = 0;   // copies sent here of frames heard on other ports
  std::array<std::uint64_t, kRf2iReasonCount> rf2i{};
  std::uint64_t i2rfSent = 0;  // Internet packets sent on this port
  std::array<std::uint64_t, kBeaconOutcomeCount> beacons{};
  std::array<std::uint64_t, kBeaconOutcomeCount> positions{};
};

struct StationCounters {
  std::vector<PortCounters> ports;
  std::array<std::uint64_t, kServerLineResultCount> serverLines{};
  std::array<std::uint64_t, kI2rfReasonCount> i2rf{};
  std::array<std::uint64_t, kEngineLinkReasonCount> engineLink{};
  std::uint64_t engineConnects = 0;
  std::uint64_t engineLosses = 0;
  std::uint64_t aprsConnects = 0;
  std::uint64_t aprsLosses = 0;
  std::uint64_t trafficLogErrors = 0;  // lines the file would not take
  std::uint64_t trafficLogLost = 0;    // lines given up while the disk was behind
  std::int64_t startMs = 0;
};

// One row of the counters as a table: a port row has a value per port and
// their sum; a station row only the total.
struct CounterRow {
  std::string name;   // stable: "heard", "digipeated_widen", "drop_duplicate", ...
  std::string label;  // for people
  bool perPort = true;
  std::vector<std::uint64_t> ports;
  std::uint64_t total = 0;
};

// Every counter as rows, in a fixed order (the same rows whatever the
// values, so a table and a script can rely on them).
std::vector<CounterRow> CounterTable(const StationCounters& counters, std::int64_t nowMs);

// Frames dropped by the digipeater on a port, whatever the reason.
std::uint64_t DigiDropped(const PortCounters& port);

// "uptime 1d02h03m heard 10 digipeated 7 dropped 3 ..." in one line.
std::string CounterSummary(const StationCounters& counters, std::int64_t nowMs);

}  // namespace kelvarin
