#pragma once

#include <cstddef>
#include <cstdint>

#include "base/OutcomeName.h"

namespace kelvarin {

// What the engine link refused or could not take, each with its name.
enum class EngineLinkReason : std::uint8_t {
  OversizedUnitSkipped,  // a unit too large to take was dropped whole
  StreamOutOfStep,       // a header no engine in step with us sends: connection restarted
  UnitRefused,           // a unit we would not send because it breaks a bound
  UnknownPort,           // a frame for a port the engine never listed
  Count
};
inline constexpr std::size_t kEngineLinkReasonCount =
    static_cast<std::size_t>(EngineLinkReason::Count);

const OutcomeName& DescribeEngineLinkReason(EngineLinkReason reason);

}  // namespace kelvarin
