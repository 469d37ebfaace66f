/*
 * Turns the raw counters into the tables and the line that operators see. CounterTable gives rows
 * in a fixed order. Per-port rows carry each port's value and their sum, and station-wide rows
 * carry one value. Reason rows are generated from the reason enums, with names built as a prefix
 * plus the reason's name. CounterSummary folds the same per-port counters into totals and prints
 * them on one line with the uptime.
 */
#include "station/StationCounters.h"

#include <cinttypes>
#include <cstdio>
#include <numeric>

namespace kelvarin {

namespace {

// Calls `pick` once per port in port order and adds each value into the total, e.g. ports 3 and 5
// give {3, 5} with total 8. The `true` marks the row as per-port.
template <typename Pick>
CounterRow PortRow(const StationCounters& counters, std::string name, std::string label,
                   Pick pick) {
  CounterRow row{std::move(name), std::move(label), true, {}, 0};
  row.ports.reserve(counters.ports.size());
  for (const PortCounters& port : counters.ports) {
    row.ports.push_back(pick(port));
    row.total += row.ports.back();
  }
  return row;
}

// A station-wide row has no per-port values; its single value sits in the total field.
CounterRow StationRow(std::string name, std::string label, std::uint64_t value) {
  return CounterRow{std::move(name), std::move(label), false, {}, value};
}

std::uint64_t Sum(const std::array<std::uint64_t, kDigiReasonCount>& values) {
  return std::accumulate(values.begin(), values.end(), std::uint64_t{0});
}

}  // namespace

std::uint64_t DigiDropped(const PortCounters& port) {
  // Every digipeater outcome except Digipeated, e.g. Digipeated 10 with two other reasons at 2 and
  // 3 gives 5.
  return Sum(port.digi) - port.digi[static_cast<std::size_t>(DigiReason::Digipeated)];
}

std::vector<CounterRow> CounterTable(const StationCounters& counters, std::int64_t nowMs) {
  std::vector<CounterRow> rows;
  rows.push_back(
      PortRow(counters, "heard", "frames heard", [](const PortCounters& p) { return p.heard; }));
  // The total of digipeated frames gets its own row; the rule and reason loops below start at
  // index 1, so index 0 gets no row of its own there.
  rows.push_back(PortRow(counters, "digipeated", "digipeated", [](const PortCounters& p) {
    return p.digi[static_cast<std::size_t>(DigiReason::Digipeated)];
  }));
  for (std::size_t r = 1; r < kDigiRuleCount; ++r) {
    const OutcomeName& rule = DescribeDigiRule(static_cast<DigiRule>(r));
    rows.push_back(PortRow(counters, "digipeated_" + std::string(rule.name),
                           "digipeated: " + std::string(rule.label),
                           [r](const PortCounters& p) { return p.rules[r]; }));
  }
  // Each row name is "drop_" plus the reason's name, and its label is "dropped: " plus the
  // reason's label.
  for (std::size_t r = 1; r < kDigiReasonCount; ++r) {
    const OutcomeName& reason = DescribeDigiReason(static_cast<DigiReason>(r));
    rows.push_back(PortRow(counters, "drop_" + std::string(reason.name),
                           "dropped: " + std::string(reason.label),
                           [r](const PortCounters& p) { return p.digi[r]; }));
  }
  rows.push_back(PortRow(counters, "cross_port_out", "cross-port copies to other ports",
                         [](const PortCounters& p) { return p.crossPortOut; }));
  rows.push_back(PortRow(counters, "cross_port_in", "cross-port copies from other ports",
                         [](const PortCounters& p) { return p.crossPortIn; }));
  // RF-to-Internet, beacon, position and station-wide outcome loops start at 0, so every value of
  // those enums gets a row.
  for (std::size_t r = 0; r < kRf2iReasonCount; ++r) {
    const OutcomeName& reason = DescribeRf2iReason(static_cast<Rf2iReason>(r));
    rows.push_back(PortRow(counters, "rf2i_" + std::string(reason.name),
                           "RF to Internet: " + std::string(reason.label),
                           [r](const PortCounters& p) { return p.rf2i[r]; }));
  }
  rows.push_back(PortRow(counters, "i2rf_sent", "Internet to RF: sent on this port",
                         [](const PortCounters& p) { return p.i2rfSent; }));
  for (std::size_t r = 0; r < kBeaconOutcomeCount; ++r) {
    const OutcomeName& reason = DescribeBeaconOutcome(static_cast<BeaconOutcome>(r));
    rows.push_back(PortRow(counters, "beacon_" + std::string(reason.name),
                           "text beacon: " + std::string(reason.label),
                           [r](const PortCounters& p) { return p.beacons[r]; }));
  }
  for (std::size_t r = 0; r < kBeaconOutcomeCount; ++r) {
    const OutcomeName& reason = DescribeBeaconOutcome(static_cast<BeaconOutcome>(r));
    rows.push_back(PortRow(counters, "position_" + std::string(reason.name),
                           "position report: " + std::string(reason.label),
                           [r](const PortCounters& p) { return p.positions[r]; }));
  }
  for (std::size_t r = 0; r < kServerLineResultCount; ++r) {
    const OutcomeName& reason = DescribeServerLineResult(static_cast<ServerLineResult>(r));
    rows.push_back(StationRow("server_" + std::string(reason.name),
                              "APRS-IS line: " + std::string(reason.label),
                              counters.serverLines[r]));
  }
  for (std::size_t r = 0; r < kI2rfReasonCount; ++r) {
    const OutcomeName& reason = DescribeI2rfReason(static_cast<I2rfReason>(r));
    rows.push_back(StationRow("i2rf_" + std::string(reason.name),
                              "Internet to RF: " + std::string(reason.label), counters.i2rf[r]));
  }
  for (std::size_t r = 0; r < kEngineLinkReasonCount; ++r) {
    const OutcomeName& reason = DescribeEngineLinkReason(static_cast<EngineLinkReason>(r));
    rows.push_back(StationRow("engine_" + std::string(reason.name),
                              "engine link: " + std::string(reason.label), counters.engineLink[r]));
  }
  rows.push_back(StationRow("engine_connects", "engine connections made", counters.engineConnects));
  rows.push_back(StationRow("engine_losses", "engine connections lost", counters.engineLosses));
  rows.push_back(StationRow("aprs_connects", "APRS-IS connections made", counters.aprsConnects));
  rows.push_back(StationRow("aprs_losses", "APRS-IS connections lost", counters.aprsLosses));
  rows.push_back(
      StationRow("traffic_log_errors", "traffic log write errors", counters.trafficLogErrors));
  rows.push_back(StationRow("traffic_log_lost", "traffic log lines lost while the disk was behind",
                            counters.trafficLogLost));
  // Whole seconds since start, e.g. startMs 1000 and nowMs 62500 give 61; a clock at or before the
  // start gives 0.
  const std::int64_t up = nowMs > counters.startMs ? (nowMs - counters.startMs) / 1000 : 0;
  rows.push_back(StationRow("uptime_seconds", "uptime (seconds)", static_cast<std::uint64_t>(up)));
  return rows;
}

std::string CounterSummary(const StationCounters& counters, std::int64_t nowMs) {
  std::uint64_t heard = 0, digipeated = 0, dropped = 0, gated = 0, i2rf = 0, beacons = 0;
  // These sums match the per-port row totals that CounterTable builds for the same counters.
  for (const PortCounters& p : counters.ports) {
    heard += p.heard;
    digipeated += p.digi[static_cast<std::size_t>(DigiReason::Digipeated)];
    // Uses the same rule as DigiDropped, so the summary and the table agree on what counts as
    // dropped.
    dropped += DigiDropped(p);
    gated += p.rf2i[static_cast<std::size_t>(Rf2iReason::Gated)];
    i2rf += p.i2rfSent;
    // Only sent text beacons and sent position reports count as beacons; other outcomes are left
    // out.
    beacons += p.beacons[static_cast<std::size_t>(BeaconOutcome::Sent)] +
               p.positions[static_cast<std::size_t>(BeaconOutcome::Sent)];
  }
  const std::int64_t up = nowMs > counters.startMs ? (nowMs - counters.startMs) / 1000 : 0;
  const std::uint64_t lines =
      std::accumulate(counters.serverLines.begin(), counters.serverLines.end(), std::uint64_t{0});
  char text[320];
  // Each PRId64 is followed by a literal unit letter. Example: up = 90061 gives "uptime 1d01h01m",
  // with hours taken modulo 24 and minutes modulo 60.
  std::snprintf(text, sizeof text,
                "uptime %" PRId64 "d%02" PRId64 "h%02" PRId64 "m heard %" PRIu64
                " digipeated %" PRIu64 " dropped %" PRIu64 " gated_rf2i %" PRIu64
                " server_lines %" PRIu64 " gated_i2rf %" PRIu64 " beacons %" PRIu64
                " engine_losses %" PRIu64 " aprs_losses %" PRIu64,
                up / 86400, up / 3600 % 24, up / 60 % 60, heard, digipeated, dropped, gated, lines,
                i2rf, beacons, counters.engineLosses, counters.aprsLosses);
  // snprintf cuts the text to fit the 320-byte buffer, so a longer line loses its end.
  return text;
}

}  // namespace kelvarin
