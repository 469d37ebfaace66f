#include "digi/Digipeater.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "digi/CrossPort.h"
#include "digi/DupeTable.h"
#include "digi/PathOps.h"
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

void SendHere(const Walk& walk) {
  SendDigipeated(walk.context, walk.port, walk.frame, walk.port.portIndex);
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
void TrapHopLimit(const DigiContext& context, PortRecord& port, FrameRecord& frame) {
  SetViaCount(frame, 2, kTrapCall);
  ReplaceVia(frame, 0, port.myCall);
  ReplaceVia(frame, 1, kTrapCall);
  MarkViaRepeated(frame, 0);
  MarkViaRepeated(frame, 1);
  SendDigipeated(context, port, frame, port.portIndex);
}

struct GenericRule {
  std::string_view name;
  bool PortRecord::*on;
  bool PortRecord::*substitute;
};

constexpr GenericRule kGenericRules[] = {
    {"RELAY", &PortRecord::relay, &PortRecord::relaySub},
    {"WIDE", &PortRecord::wide, &PortRecord::wideSub},
    {"TRACE", &PortRecord::trace, &PortRecord::traceSub},
};

// RELAY, WIDE and TRACE: the via is marked used, or replaced by the station
// call when that rule substitutes.
bool GenericRules(Walk& walk) {
  for (const GenericRule& rule : kGenericRules) {
    if (!(walk.port.*rule.on) || walk.via != rule.name) continue;
    if (walk.port.*rule.substitute) {
      SubstituteVia(walk.frame, walk.d, walk.port.myCall);
    } else {
      MarkViaRepeated(walk.frame, walk.d);
    }
    SendHere(walk);
    SendCrossPort(walk.context, walk.port, walk.frame, rule.name);
    return true;
  }
  return false;
}

// The station call or one of its aliases. Entries named after them copy the
// frame to other ports too, as they do for the rule names. An alias that is
// no call the station may use on the air (NOCALL, say) is not repeated under.
bool AliasRule(Walk& walk) {
  const auto& aliases = walk.port.aliases;
  if (walk.via != walk.port.myCall &&
      (std::find(aliases.begin(), aliases.end(), walk.via) == aliases.end() ||
       !IsTransmitCall(walk.via))) {
    return false;
  }
  SubstituteVia(walk.frame, walk.d, walk.port.myCall);
  SendHere(walk);
  SendCrossPort(walk.context, walk.port, walk.frame, walk.via);
  return true;
}

bool TraceNRule(Walk& walk) {
  if (!walk.port.traceN || !walk.via.starts_with("TRACE")) return false;
  const int remaining = ViaSsid(walk.via);
  if (remaining > 0) {
    const int e = InsertOwnCall(walk);
    // Unlike WIDEn-N, a used-up TRACEn-N via is not marked repeated here.
    SetViaSsid(walk.frame, e, remaining - 1);
  } else {
    // TRACEn without SSID counts down the number itself.
    const int m = LeadingNumber(std::string_view(walk.via).substr(5)) - 1;
    if (m < 0) return true;
    const int e = InsertOwnCall(walk);
    ReplaceVia(walk.frame, e, "TRACE" + std::to_string(m));
    if (m == 0) MarkViaRepeated(walk.frame, e);
  }
  SendHere(walk);
  SendCrossPort(walk.context, walk.port, walk.frame, "TRACEN-N");
  return true;
}

// WIDEn-N, and WIDEn-N handled the TRACEn-N way (station call inserted).
// A via without SSID is left to the cross-port rule.
bool WideNRule(Walk& walk) {
  if (!walk.port.wideN || !walk.via.starts_with("WIDE")) return false;
  const int remaining = ViaSsid(walk.via);
  if (remaining == 0) return false;
  // The via holds a "-", so it has a character after WIDE.
  const int n = std::max(HopDigit(walk.via, "WIDE"), 0);
  if (n > walk.port.wideNLimit || remaining > walk.port.wideNLimit) {
    TrapHopLimit(walk.context, walk.port, walk.frame);
    return true;
  }
  const int e = walk.port.wideNAsTraceN ? InsertOwnCall(walk) : walk.d;
  SetViaSsid(walk.frame, e, remaining - 1);
  if (remaining == 1) MarkViaRepeated(walk.frame, e);
  SendHere(walk);
  SendCrossPort(walk.context, walk.port, walk.frame, "WIDEN-N");
  return true;
}

// A via naming a cross-port entry: the frame goes only to the entry's ports.
bool CrossPortViaRule(Walk& walk) {
  const auto& entries = walk.port.crossPaths;
  if (std::none_of(entries.begin(), entries.end(),
                   [&](const CrossPortEntry& entry) { return entry.call == walk.via; })) {
    return false;
  }
  SubstituteVia(walk.frame, walk.d, walk.port.myCall);
  SendCrossPort(walk.context, walk.port, walk.frame, walk.via);
  return true;
}

// In the order they are tried; the first that takes the frame ends the walk.
using Rule = bool (*)(Walk&);
constexpr Rule kRules[] = {GenericRules, AliasRule, TraceNRule, WideNRule, CrossPortViaRule};

}  // namespace

void DigipeatFrame(const DigiContext& context, PortRecord& port,
                   std::span<const std::uint8_t> raw) {
  if (port.rf2iMode == kRf2iEverything && context.gate != nullptr) {
    context.gate->GateRfFrame(raw, port.portIndex);
  }
  if (!port.enabled) return;

  FrameRecord frame;
  if (!DecodeFrame(frame, raw)) return;
  if (frame.path.empty() || frame.source == port.myCall) return;
  if (IsDuplicate(port, frame.contentCrc)) return;

  if (PathHopCount(frame) > port.maxHops) {
    TrapHopLimit(context, port, frame);
    return;
  }

  const auto first = std::find_if(frame.path.begin(), frame.path.end(),
                                  [](const PathElement& via) { return !via.repeated; });
  if (first == frame.path.end()) return;

  Walk walk{context, port, frame, static_cast<int>(first - frame.path.begin()), first->call};
  for (Rule rule : kRules) {
    if (rule(walk)) return;
  }
}

}  // namespace kelvarin
