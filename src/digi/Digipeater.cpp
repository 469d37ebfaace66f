#include "digi/Digipeater.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "digi/CrossPort.h"
#include "digi/DigiOptions.h"
#include "digi/DupeTable.h"
#include "digi/PathOps.h"
#include "digi/Preempt.h"
#include "digi/RateLimiter.h"
#include "digi/SendDigipeated.h"
#include "packet/CallCheck.h"
#include "packet/FrameRecord.h"

namespace kelvarin {

namespace {

// What a trapped path is filled with and ends in.
constexpr std::string_view kTrapCall = "QRT";
// Callsign texts are short; a longer run of digits is no count we take.
constexpr std::size_t kMaxNumberDigits = 4;

// The frame on its way through the rules; `via` is the text of the first
// via not yet repeated, at position `d`.
struct Walk {
  const DigiContext& context;
  PortRecord& port;
  FrameRecord& frame;
  int d;
  std::string via;
  DigiOutcome outcome;
};

// The decimal number at the start of `text`, 0 when it starts with no digit.
int LeadingNumber(std::string_view text) {
  int value = 0;
  for (std::size_t i = 0; i < text.size() && i < kMaxNumberDigits; ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// N of an n-N via: the number after its "-", 0 without one.
int ViaSsid(std::string_view via) {
  const std::size_t dash = via.find('-');
  return dash == std::string_view::npos ? 0 : LeadingNumber(via.substr(dash + 1));
}

// The station call or one of its aliases, compared exactly. An alias that
// is no call the station may use on the air (NOCALL, say) is none of ours.
bool IsOwnVia(const PortRecord& port, std::string_view via) {
  return via == port.myCall ||
         (std::find(port.aliases.begin(), port.aliases.end(), via) != port.aliases.end() &&
          IsTransmitCall(via));
}

// The vias a direct-only port keeps to stations it hears directly: its own
// names, and WIDE1-1, the fill-in hop of a mobile's path.
bool AsksForDirectHearing(const PortRecord& port, std::string_view via) {
  return via == "WIDE1-1" || IsOwnVia(port, via);
}

bool HeardDirectly(const FrameRecord& frame) {
  return std::none_of(frame.path.begin(), frame.path.end(),
                      [](const PathElement& via) { return via.repeated; });
}

// Every rule asks here once it has taken a frame and before it sends
// anything: a frame over the port's rate limits goes nowhere.
bool Admit(Walk& walk) {
  if (TakeRateToken(walk.port.rateLimiter, walk.port.options, walk.frame.source)) return true;
  walk.outcome.drop = DigiDrop::RateLimited;
  walk.outcome.reason = DigiReason::RateLimited;
  return false;
}

void SendHere(Walk& walk) {
  SendDigipeated(walk.context, walk.port, walk.frame, walk.port.portIndex, walk.outcome);
}

int SendOnCrossPorts(Walk& walk, std::string_view name) {
  return SendCrossPort(walk.context, walk.port, walk.frame, name, walk.outcome);
}

// Puts the station call in front of the via at d when the path has room for
// it; returns where the n-N via now stands.
int InsertOwnCall(Walk& walk) {
  if (CanInsertVia(walk.frame) && InsertVia(walk.frame, walk.d, walk.port.myCall)) {
    return walk.d + 1;
  }
  return walk.d;
}

// A path asking for too many hops goes out once as MYCALL*,QRT*, on this
// port only, so the sender hears that it was stopped here.
void TrapHopLimit(const DigiContext& context, PortRecord& port, FrameRecord& frame,
                  DigiOutcome& outcome) {
  outcome.rule = DigiRule::HopTrap;
  SetViaCount(frame, 2, kTrapCall);
  ReplaceVia(frame, 0, port.myCall);
  ReplaceVia(frame, 1, kTrapCall);
  MarkViaRepeated(frame, 0);
  MarkViaRepeated(frame, 1);
  SendDigipeated(context, port, frame, port.portIndex, outcome);
}

struct GenericRule {
  std::string_view name;
  bool PortRecord::*on;
  bool PortRecord::*substitute;
  DigiRule rule;
};

constexpr GenericRule kGenericRules[] = {
    {"RELAY", &PortRecord::relay, &PortRecord::relaySub, DigiRule::Relay},
    {"WIDE", &PortRecord::wide, &PortRecord::wideSub, DigiRule::Wide},
    {"TRACE", &PortRecord::trace, &PortRecord::traceSub, DigiRule::Trace},
};

// RELAY, WIDE and TRACE: the via is marked used, or replaced by the station
// call when that rule substitutes.
bool GenericRules(Walk& walk) {
  for (const GenericRule& rule : kGenericRules) {
    if (!(walk.port.*rule.on) || walk.via != rule.name) continue;
    walk.outcome.rule = rule.rule;
    if (!Admit(walk)) return true;
    if (walk.port.*rule.substitute) {
      SubstituteVia(walk.frame, walk.d, walk.port.myCall);
    } else {
      MarkViaRepeated(walk.frame, walk.d);
    }
    SendHere(walk);
    SendOnCrossPorts(walk, rule.name);
    return true;
  }
  return false;
}

// The station call or one of its aliases. Entries named after them copy the
// frame to other ports too, as they do for the rule names. An alias that is
// no call the station may use on the air (NOCALL, say) is not repeated under.
bool AliasRule(Walk& walk) {
  if (!IsOwnVia(walk.port, walk.via)) return false;
  walk.outcome.rule = DigiRule::Alias;
  if (!Admit(walk)) return true;
  SubstituteVia(walk.frame, walk.d, walk.port.myCall);
  SendHere(walk);
  SendOnCrossPorts(walk, walk.via);
  return true;
}

bool TraceNRule(Walk& walk) {
  if (!walk.port.traceN || !walk.via.starts_with("TRACE")) return false;
  walk.outcome.rule = DigiRule::Tracen;
  const int remaining = ViaSsid(walk.via);
  const bool usedUp = remaining == 0 && LeadingNumber(std::string_view(walk.via).substr(5)) < 1;
  if (!usedUp && !Admit(walk)) return true;
  if (remaining > 0) {
    const int e = InsertOwnCall(walk);
    // Unlike WIDEn-N, a used-up TRACEn-N via is not marked repeated here.
    SetViaSsid(walk.frame, e, remaining - 1);
  } else {
    // TRACEn without SSID counts down the number itself.
    const int m = LeadingNumber(std::string_view(walk.via).substr(5)) - 1;
    if (m < 0) {
      walk.outcome.reason = DigiReason::TraceUsedUp;
      return true;
    }
    const int e = InsertOwnCall(walk);
    ReplaceVia(walk.frame, e, "TRACE" + std::to_string(m));
    if (m == 0) MarkViaRepeated(walk.frame, e);
  }
  SendHere(walk);
  SendOnCrossPorts(walk, "TRACEN-N");
  return true;
}

// WIDEn-N, and WIDEn-N handled the TRACEn-N way (station call inserted).
// A via without SSID is left to the cross-port rule.
bool WideNRule(Walk& walk) {
  if (!walk.port.wideN || !walk.via.starts_with("WIDE")) return false;
  const int remaining = ViaSsid(walk.via);
  if (remaining == 0) return false;
  if (!Admit(walk)) return true;
  // The via holds a "-", so it has a character after WIDE.
  const int n = std::max(HopDigit(walk.via, "WIDE"), 0);
  if (n > walk.port.wideNLimit || remaining > walk.port.wideNLimit) {
    TrapHopLimit(walk.context, walk.port, walk.frame, walk.outcome);
    return true;
  }
  walk.outcome.rule = DigiRule::Widen;
  const int e = walk.port.wideNAsTraceN ? InsertOwnCall(walk) : walk.d;
  SetViaSsid(walk.frame, e, remaining - 1);
  if (remaining == 1) MarkViaRepeated(walk.frame, e);
  SendHere(walk);
  SendOnCrossPorts(walk, "WIDEN-N");
  return true;
}

// A via naming a cross-port entry: the frame goes only to the entry's ports.
bool CrossPortViaRule(Walk& walk) {
  const auto& entries = walk.port.crossPaths;
  if (std::none_of(entries.begin(), entries.end(),
                   [&](const CrossPortEntry& entry) { return entry.call == walk.via; })) {
    return false;
  }
  walk.outcome.rule = DigiRule::CrossPort;
  if (!Admit(walk)) return true;
  SubstituteVia(walk.frame, walk.d, walk.port.myCall);
  if (SendOnCrossPorts(walk, walk.via) == 0) walk.outcome.reason = DigiReason::NoCrossPort;
  return true;
}

// A via further on that names this station, while the first unused one does
// not: the frame is taken at once, and the vias before ours are dealt with
// as the port's preempt mode says. Tried before every other rule, since the
// sender named this station and it heard the frame first.
bool PreemptRule(Walk& walk) {
  if (walk.port.options.preempt == PreemptMode::Off || IsOwnVia(walk.port, walk.via)) return false;
  const auto& path = walk.frame.path;
  const auto ours = std::find_if(
      path.begin() + walk.d + 1, path.end(),
      [&](const PathElement& via) { return !via.repeated && IsOwnVia(walk.port, via.call); });
  if (ours == path.end()) return false;
  const std::string name = ours->call;
  walk.outcome.rule = DigiRule::Preempt;
  if (walk.port.options.directOnly && !HeardDirectly(walk.frame)) {
    walk.outcome.drop = DigiDrop::NotDirect;
    walk.outcome.reason = DigiReason::NotDirect;
    return true;
  }
  if (!Admit(walk)) return true;
  PreemptPath(walk.frame, walk.d, static_cast<int>(ours - path.begin()), walk.port.options.preempt,
              walk.port.myCall);
  SendHere(walk);
  SendOnCrossPorts(walk, name);
  return true;
}

DigiOutcome Dropped(DigiReason reason, DigiDrop drop = DigiDrop::None) {
  DigiOutcome outcome;
  outcome.reason = reason;
  outcome.drop = drop;
  return outcome;
}

// A rule took the frame: it was digipeated when at least one copy reached
// the engine, unless the rule itself already said why nothing went out.
DigiOutcome Taken(DigiOutcome outcome) {
  if (outcome.reason != DigiReason::NoRule) return outcome;
  if (outcome.sent > 0) {
    outcome.reason = DigiReason::Digipeated;
  } else {
    outcome.reason = outcome.invalidCall > 0 ? DigiReason::InvalidCall : DigiReason::NotSent;
  }
  return outcome;
}

// In the order they are tried; the first that takes the frame ends the walk.
using Rule = bool (*)(Walk&);
constexpr Rule kRules[] = {PreemptRule, GenericRules, AliasRule,
                           TraceNRule,  WideNRule,    CrossPortViaRule};

Walk StartWalk(const DigiContext& context, PortRecord& port, FrameRecord& frame,
               std::vector<PathElement>::const_iterator first) {
  return Walk{context, port, frame, static_cast<int>(first - frame.path.cbegin()), first->call, {}};
}

// A port that keeps its rules to APRS frames repeats anything else only for
// its own names at the first unused via, and never traps it: connected-mode
// and other traffic keeps the path its sender gave it.
DigiOutcome NonAprsFrame(const DigiContext& context, PortRecord& port, FrameRecord& frame) {
  const auto first = std::find_if(frame.path.cbegin(), frame.path.cend(),
                                  [](const PathElement& via) { return !via.repeated; });
  if (first == frame.path.cend()) return Dropped(DigiReason::NoUnusedVia);
  if (!IsOwnVia(port, first->call)) return Dropped(DigiReason::NotAprs, DigiDrop::NotAprs);
  if (port.options.directOnly && !HeardDirectly(frame)) {
    return Dropped(DigiReason::NotDirect, DigiDrop::NotDirect);
  }
  Walk walk = StartWalk(context, port, frame, first);
  AliasRule(walk);
  return Taken(walk.outcome);
}

}  // namespace

DigiOutcome DigipeatFrame(const DigiContext& context, PortRecord& port,
                          std::span<const std::uint8_t> raw, FrameRecord& frame) {
  if (port.rf2iMode == kRf2iEverything && context.gate != nullptr) {
    context.gate->GateRfFrame(raw, port.portIndex);
  }

  InitFrameRecord(frame);
  if (!DecodeFrame(frame, raw)) return Dropped(DigiReason::BadFrame);
  if (context.observer != nullptr) context.observer->OnHeard(port, frame);
  if (!port.enabled) return Dropped(DigiReason::DigiOff);
  if (frame.path.empty()) return Dropped(DigiReason::NoPath);
  if (frame.source == port.myCall) return Dropped(DigiReason::OwnCall);
  if (IsDuplicate(port, frame.contentCrc)) return Dropped(DigiReason::Duplicate);
  if (port.options.uiOnly && !IsAprsFrame(frame)) return NonAprsFrame(context, port, frame);

  if (PathHopCount(frame) > port.maxHops) {
    if (!TakeRateToken(port.rateLimiter, port.options, frame.source)) {
      return Dropped(DigiReason::RateLimited, DigiDrop::RateLimited);
    }
    DigiOutcome outcome;
    TrapHopLimit(context, port, frame, outcome);
    return Taken(outcome);
  }

  const auto first = std::find_if(frame.path.cbegin(), frame.path.cend(),
                                  [](const PathElement& via) { return !via.repeated; });
  if (first == frame.path.cend()) return Dropped(DigiReason::NoUnusedVia);

  Walk walk = StartWalk(context, port, frame, first);
  if (port.options.directOnly && AsksForDirectHearing(port, walk.via) && !HeardDirectly(frame)) {
    return Dropped(DigiReason::NotDirect, DigiDrop::NotDirect);
  }
  for (Rule rule : kRules) {
    if (rule(walk)) return Taken(walk.outcome);
  }
  return Dropped(DigiReason::NoRule);
}

DigiOutcome DigipeatFrame(const DigiContext& context, PortRecord& port,
                          std::span<const std::uint8_t> raw) {
  FrameRecord frame;
  return DigipeatFrame(context, port, raw, frame);
}

}  // namespace kelvarin
