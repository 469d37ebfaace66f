#include "beacon/BeaconOutcome.h"

#include "packet/CallCheck.h"

namespace kelvarin {

namespace {

constexpr OutcomeName kOutcomes[] = {
    {"sent", "sent"},
    {"not_sent", "no engine connection"},
    {kInvalidCallReason, "the port's call cannot go on the air"},
    {kNoPositionReason, "no position set"},
    {"refused", "call or via list too long to send"},
};
static_assert(std::size(kOutcomes) == kBeaconOutcomeCount);

}  // namespace

const OutcomeName& DescribeBeaconOutcome(BeaconOutcome outcome) {
  return kOutcomes[static_cast<std::size_t>(outcome)];
}

}  // namespace kelvarin
