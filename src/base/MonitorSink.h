#pragma once

#include <string_view>

namespace kelvarin {

// Monitor numbers: the two fixed monitors, then one per radio port.
inline constexpr int kMonitorAll = 0;
inline constexpr int kMonitorGateWay = 1;
inline constexpr int MonitorOfPort(int portIndex) { return 2 + portIndex; }

enum class MonitorPane { Upper = 0, Lower = 1 };

// Where traffic is shown: the monitor panes of the desktop program, or
// standard output in headless mode. `text` is passed with the length the
// caller gives (a formatted line includes its terminating zero); the sink
// applies the monitor's own rules (length bounds, line-end normalisation).
// `kind` is 'T' for something sent, anything else ('U') for something heard.
class MonitorSink {
 public:
  virtual ~MonitorSink() = default;
  virtual void ShowMonitorText(int monitor, MonitorPane pane, std::string_view text, char kind) = 0;
};

}  // namespace kelvarin
