#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Clock.h"
#include "base/MonitorSink.h"
#include "base/ServerSender.h"
#include "gateway/GatewayOutcome.h"
#include "gateway/OutgoingLine.h"
#include "packet/FrameRecord.h"

namespace kelvarin {

// The longest line an APRS-IS server takes, without its CR LF.
inline constexpr std::size_t kMaxIgateLineLength = kMaxOutgoingLineLength;

// q constructs of a line we gate: heard on RF by a gate that also gates to
// RF, or by a receive-only gate.
inline constexpr std::string_view kQConstructBidirectional = "qAR";
inline constexpr std::string_view kQConstructReceiveOnly = "qAO";

// The line for one heard frame, "SRC>DST,PATH,qAR,LOGIN:info" + CR LF, in
// `line` (reused; cleared first). The path is the frame's as heard, with a
// '*' after the last via whose H bit is set; a third-party frame ('}') goes
// up as the packet it carries. The information field is taken binary-safe up
// to its first CR or LF. Anything but Gated leaves `line` empty.
Rf2iReason FormatIgateLine(const FrameRecord& frame, std::string_view login,
                           std::string_view qConstruct, std::string& line);

// Gates one decoded frame heard on RF under the rules: formats the line,
// sends it and shows the GT line in the "All" and "GateWay" monitors as the
// plain gate does. `login` is the call the server verified (empty: nothing
// is gated); `receiveOnly` gives qAO; `portCallValid` is false for a port
// that must not gate.
struct IgateRfTarget {
  ServerSender* server = nullptr;
  std::string_view login;
  bool receiveOnly = false;
  bool portCallValid = true;
};
Rf2iReason GateRfFrameByRules(const FrameRecord& frame, const IgateRfTarget& target,
                              MonitorSink& monitor, const Clock& clock);

// The path element names the rules look for, '*' ignored.
bool IsPathWord(std::string_view element, std::string_view word);

}  // namespace kelvarin
