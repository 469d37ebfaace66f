#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/OutcomeName.h"

namespace kelvarin {

// What became of one beacon or report.
enum class BeaconOutcome : std::uint8_t {
  Sent,
  NoEngine,     // no engine connection
  InvalidCall,  // the port's call is no call to transmit under (kInvalidCallReason)
  NoPosition,   // a position report before a position is set (kNoPositionReason)
  Refused,      // the outgoing unit refused an over-long field
  Count
};
inline constexpr std::string_view kNoPositionReason = "no_position";
inline constexpr std::size_t kBeaconOutcomeCount = static_cast<std::size_t>(BeaconOutcome::Count);

const OutcomeName& DescribeBeaconOutcome(BeaconOutcome outcome);

}  // namespace kelvarin
