#pragma once

#include <string>

#include "station/OperatorView.h"

namespace kelvarin {

// The counters (one line each: name, total, then each port's value) and
// every heard list (one line per station, most recent first), as the
// headless station prints them on request; the last line is "end of report".
std::string FormatStationReport(const OperatorView& view, std::int64_t nowMs);

}  // namespace kelvarin
