#include "digi/DigiOutcome.h"

namespace kelvarin {

namespace {

constexpr OutcomeName kReasons[] = {
    {"digipeated", "repeated by a rule"},
    {"not_sent", "taken by a rule but not handed to the engine"},
    {"invalid_call", "the port's call cannot go on the air"},
    {"no_cross_port", "cross-port via whose entry selects no port"},
    {"trace_used_up", "TRACEn via already used up"},
    {"duplicate", "heard within the duplicate time"},
    {"own_call", "sent by this station's own call"},
    {"no_path", "no digipeater path"},
    {"no_unused_via", "every via already repeated"},
    {"no_rule", "no rule takes the first unused via"},
    {"digi_off", "digipeater off on this port"},
    {"bad_frame", "not a valid AX.25 frame"},
    {"not_direct", "direct-only port: not heard directly"},
    {"rate_limited", "over the port's or the source's rate limit"},
    {"not_aprs", "not an APRS frame"},
};
static_assert(std::size(kReasons) == kDigiReasonCount);

constexpr OutcomeName kRules[] = {
    {"none", "no rule"},
    {"relay", "RELAY"},
    {"wide", "WIDE"},
    {"trace", "TRACE"},
    {"widen", "WIDEn-N"},
    {"tracen", "TRACEn-N"},
    {"alias", "station call or alias"},
    {"cross_port", "cross-port via"},
    {"preempt", "own call further on (preemptive)"},
    {"hop_trap", "hop limit trap"},
};
static_assert(std::size(kRules) == kDigiRuleCount);

}  // namespace

const OutcomeName& DescribeDigiReason(DigiReason reason) {
  return kReasons[static_cast<std::size_t>(reason)];
}

const OutcomeName& DescribeDigiRule(DigiRule rule) {
  return kRules[static_cast<std::size_t>(rule)];
}

std::string_view DigiVerdictWord(const DigiOutcome& outcome) {
  if (outcome.reason != DigiReason::Digipeated) return "drop";
  return outcome.rule == DigiRule::HopTrap ? "trap" : "digi";
}

}  // namespace kelvarin
