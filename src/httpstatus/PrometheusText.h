#pragma once

#include <string>

#include "httpstatus/StatusSnapshot.h"

namespace kelvarin {

// The snapshot in the Prometheus text exposition format (version 0.0.4):
// every counter of the operator's view as a `kelvarin_..._total` family
// labelled by port and reason or rule, and the gauges a monitoring system
// alerts on (links up, heard-list sizes, uptime, memory, build info).
std::string PrometheusText(const StatusSnapshot& snapshot);

}  // namespace kelvarin
