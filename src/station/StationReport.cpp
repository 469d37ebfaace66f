#include "station/StationReport.h"

#include <cinttypes>
#include <cstdio>

#include "station/Tnc2Text.h"

namespace kelvarin {

namespace {

void AppendHeard(std::string& out, std::string_view list, const HeardList& heard,
                 std::int64_t nowMs) {
  out += "heard " + std::string(list) + ": " + std::to_string(heard.size()) + " stations\n";
  heard.ForEach([&](const HeardEntry& entry) {
    char head[160];
    std::snprintf(head, sizeof head,
                  "  %-9s %6" PRIu64 " heard, last %" PRId64 " s ago, first %" PRId64 " s ago, ",
                  entry.call.c_str(), entry.count, (nowMs - entry.lastMs) / 1000,
                  (nowMs - entry.firstMs) / 1000);
    out += head;
    out += entry.direct ? "direct" : "via " + entry.via;
    if (entry.limited > 0) {
      out += ", rate limited " + std::to_string(entry.limited) + " times, last " +
             std::to_string((nowMs - entry.lastLimitedMs) / 1000) + " s ago";
    }
    out += ", path ";
    AppendEscaped(out, entry.path.empty() ? std::string_view("(none)") : entry.path);
    if (!entry.position.empty()) {
      out += ", position ";
      AppendEscaped(out, entry.position);
    }
    out += '\n';
  });
}

}  // namespace

std::string FormatStationReport(const OperatorView& view, std::int64_t nowMs) {
  std::string out = "counters (name total";
  for (std::size_t p = 0; p < view.portCount(); ++p) out += ' ' + view.PortName(p);
  out += ")\n";
  for (const CounterRow& row : CounterTable(view.counters(), nowMs)) {
    out += "  " + row.name + ' ' + std::to_string(row.total);
    for (std::uint64_t value : row.ports) out += ' ' + std::to_string(value);
    out += '\n';
  }
  for (std::size_t p = 0; p < view.portCount(); ++p) {
    AppendHeard(out, view.PortName(p), *view.heardOnPort(p), nowMs);
  }
  AppendHeard(out, "APRS-IS", view.heardFromAprsIs(), nowMs);
  out += "end of report\n";
  return out;
}

}  // namespace kelvarin
