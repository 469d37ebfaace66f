#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Clock.h"
#include "base/MonitorSink.h"
#include "base/OutcomeName.h"
#include "base/ServerSender.h"
#include "gateway/OutgoingLine.h"
#include "packet/FrameRecord.h"

namespace kelvarin {

// The longest line an APRS-IS server takes, without its CR LF.
inline constexpr std::size_t kMaxIgateLineLength = kMaxOutgoingLineLength;

// q constructs of a line we gate: heard on RF by a gate that also gates to
// RF, or by a receive-only gate.
inline constexpr std::string_view kQConstructBidirectional = "qAR";
inline constexpr std::string_view kQConstructReceiveOnly = "qAO";

// What became of a frame heard on RF when the gateway follows the IGate
// rules. Every drop has its own name.
enum class IgateLineReason : std::uint8_t {
  Gated,
  NotUi,             // control is not UI (0x03, or 0x13 with the P/F bit)
  NotAprsPid,        // PID is not 0xF0 (no layer 3)
  BadAddress,        // an empty call in the address field
  TcpIp,             // TCPIP in the path: it came from the Internet
  TcpXx,             // TCPXX in the path
  NoGate,            // NOGATE in the path: the sender asks not to be gated
  RfOnly,            // RFONLY in the path
  EmptyInfo,         // nothing to gate
  Query,             // a generic query ('?'): meant for stations in range
  ThirdPartyTcpIp,   // third-party frame whose inner header holds TCPIP or TCPXX
  ThirdPartyNested,  // third-party frame inside a third-party frame
  ThirdPartyBad,     // third-party frame whose inner header cannot be read
  TooLong,           // the line would be longer than kMaxIgateLineLength
  InvalidCall,       // the port's call is no call to gate under
  NoServer,          // no APRS-IS client
  NotConnected,      // a client, but its connection is down
  Unverified,        // the server has not verified the login (or none was sent)
  BadFrame,          // not a frame that decodes
  NotSent,           // the client would not take the line
  Count
};
inline constexpr std::size_t kIgateLineReasonCount =
    static_cast<std::size_t>(IgateLineReason::Count);

const OutcomeName& DescribeIgateLineReason(IgateLineReason reason);

// The line for one heard frame, "SRC>DST,PATH,qAR,LOGIN:info" + CR LF, in
// `line` (reused; cleared first). The path is the frame's as heard, with a
// '*' after the last via whose H bit is set; a third-party frame ('}') goes
// up as the packet it carries. The information field is taken binary-safe up
// to its first CR or LF. Anything but Gated leaves `line` empty.
IgateLineReason FormatIgateLine(const FrameRecord& frame, std::string_view login,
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
IgateLineReason GateRfFrameByRules(const FrameRecord& frame, const IgateRfTarget& target,
                                   MonitorSink& monitor, const Clock& clock);

// The path element names the rules look for, '*' ignored.
bool IsPathWord(std::string_view element, std::string_view word);

}  // namespace kelvarin
