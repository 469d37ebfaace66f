#pragma once

#include <cstddef>
#include <cstdint>

#include "base/OutcomeName.h"
#include "digi/DigiOptions.h"

namespace kelvarin {

// What the digipeater did with one heard frame. Every way out of
// DigipeatFrame has its own reason, so "why wasn't my packet repeated?" has
// an answer for each frame.
enum class DigiReason : std::uint8_t {
  Digipeated,   // a rule took it and it was handed to the engine
  NotSent,      // a rule took it, but no copy reached the engine
  InvalidCall,  // a rule took it, but no port it would go out on has a call fit for the air
  NoCrossPort,  // a cross-port via took it, but its entry selects no port
  TraceUsedUp,  // a TRACEn via already counted down to nothing
  Duplicate,    // heard within the port's duplicate time
  OwnCall,      // sent by the port's own call
  NoPath,       // the frame has no digipeater path
  NoUnusedVia,  // every via is already repeated
  NoRule,       // no rule of the port takes the first unused via
  DigiOff,      // the digipeater is off on the port
  BadFrame,     // not a frame that decodes
  NotDirect,    // the port's direct-only option: the via asks for a direct hearing
  RateLimited,  // the port or the source has used up its frames this minute
  NotAprs,      // not an APRS frame, and not addressed to us by name
  Count
};

// The rule that took a frame; hop_trap is the answer to a path asking for
// more hops than the port allows.
enum class DigiRule : std::uint8_t {
  None,
  Relay,
  Wide,
  Trace,
  Widen,
  Tracen,
  Alias,
  CrossPort,
  Preempt,
  HopTrap,
  Count
};

inline constexpr std::size_t kDigiReasonCount = static_cast<std::size_t>(DigiReason::Count);
inline constexpr std::size_t kDigiRuleCount = static_cast<std::size_t>(DigiRule::Count);

struct DigiOutcome {
  DigiReason reason = DigiReason::NoRule;
  DigiRule rule = DigiRule::None;
  // Copies handed to the engine, and of those the ones on other ports.
  std::uint8_t sent = 0;
  std::uint8_t crossPortCopies = 0;
  // Copies the engine link would not build because they break a bound.
  std::uint8_t refused = 0;
  // Copies not sent because a port's call may not transmit.
  std::uint8_t invalidCall = 0;
  // The port's options that stopped the frame, as DigiOptions names them.
  DigiDrop drop = DigiDrop::None;
};

const OutcomeName& DescribeDigiReason(DigiReason reason);
const OutcomeName& DescribeDigiRule(DigiRule rule);

// "digi" for a frame repeated, "trap" for one stopped at the hop limit
// (it still goes out once), "drop" for everything else.
std::string_view DigiVerdictWord(const DigiOutcome& outcome);

}  // namespace kelvarin
