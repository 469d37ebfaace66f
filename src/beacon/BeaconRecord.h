#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/SettingsLimits.h"

namespace kelvarin {

// The beacons go out under the port's call, held to the port's limit.
inline constexpr std::size_t kMaxStationCall = kMaxMyCallLength;

// A port's first timed text beacon goes out this many ticks after its period
// becomes nonzero, so it follows the position report (see PositionRecord).
inline constexpr std::int32_t kFirstBeaconCountdown = 20;

// One port's text beacon: settings plus the running countdown.
struct BeaconRecord {
  std::int32_t portIndex = 0;
  std::int32_t countdown = 0;     // seconds until the next timed beacon; never stored
  std::string text = "Kelvarin";  // sent after ">"
  std::int32_t period = 30 * 60;  // seconds; 0 means no timed beacon
  std::string viaPath = "0";      // empty or starting with '0': no via list
  std::string myCall = "NOCALL";
};

}  // namespace kelvarin
