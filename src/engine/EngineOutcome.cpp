#include "engine/EngineOutcome.h"

namespace kelvarin {

namespace {

constexpr OutcomeName kReasons[] = {
    {"oversized_unit_skipped", "unit from the engine too large, skipped"},
    {"stream_out_of_step", "engine stream out of step, reconnected"},
    {"unit_refused", "unit not sent: it breaks a bound"},
    {"unknown_port", "frame for a port the engine never listed"},
};
static_assert(std::size(kReasons) == kEngineLinkReasonCount);

}  // namespace

const OutcomeName& DescribeEngineLinkReason(EngineLinkReason reason) {
  return kReasons[static_cast<std::size_t>(reason)];
}

}  // namespace kelvarin
