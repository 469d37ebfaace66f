#include "gateway/IgateLine.h"

#include <array>

#include "gateway/GatewayText.h"

namespace kelvarin {

namespace {

constexpr OutcomeName kNames[] = {
    {"gated", "sent to APRS-IS"},
    {"not_ui", "not a UI frame"},
    {"not_aprs_pid", "PID is not F0"},
    {"bad_address", "empty call in the address field"},
    {"tcpip", "TCPIP in the path"},
    {"tcpxx", "TCPXX in the path"},
    {"nogate", "NOGATE in the path"},
    {"rfonly", "RFONLY in the path"},
    {"empty_info", "empty information field"},
    {"query", "generic query"},
    {"third_party_tcpip", "third-party packet from the Internet"},
    {"third_party_nested", "third-party packet inside a third-party packet"},
    {"third_party_bad", "third-party header unreadable"},
    {"too_long", "line over 510 bytes"},
    {"invalid_call", "port call not valid"},
    {"no_server", "no APRS-IS connection"},
    {"not_connected", "APRS-IS connection down"},
    {"unverified", "APRS-IS login not verified"},
    {"bad_frame", "not a valid AX.25 frame"},
    {"not_sent", "APRS-IS send queue full"},
};
static_assert(std::size(kNames) == kIgateLineReasonCount);

constexpr std::uint8_t kUiControl = 0x03;
constexpr std::uint8_t kPollFinal = 0x10;
constexpr std::uint8_t kNoLayer3 = 0xF0;

// Path words that keep a frame off APRS-IS, and the reason each gives.
struct PathRule {
  std::string_view word;
  IgateLineReason reason;
};
constexpr PathRule kRfPathRules[] = {
    {"TCPIP", IgateLineReason::TcpIp},
    {"TCPXX", IgateLineReason::TcpXx},
    {"NOGATE", IgateLineReason::NoGate},
    {"RFONLY", IgateLineReason::RfOnly},
};
// Inside a third-party header TCPIP and TCPXX mean the packet came from the
// Internet through a neighbouring gate.
constexpr PathRule kInnerPathRules[] = {
    {"TCPIP", IgateLineReason::ThirdPartyTcpIp},
    {"TCPXX", IgateLineReason::ThirdPartyTcpIp},
    {"NOGATE", IgateLineReason::NoGate},
    {"RFONLY", IgateLineReason::RfOnly},
};

template <std::size_t N>
IgateLineReason CheckPathWord(std::string_view element, const PathRule (&rules)[N]) {
  for (const PathRule& rule : rules) {
    if (IsPathWord(element, rule.word)) return rule.reason;
  }
  return IgateLineReason::Gated;
}

// The checks every information field meets, the outer one and, for a
// third-party frame, the inner one.
IgateLineReason CheckInfo(std::string_view info) {
  if (info.empty()) return IgateLineReason::EmptyInfo;
  if (info.front() == '?') return IgateLineReason::Query;
  return IgateLineReason::Gated;
}

// A call, destination or path element of a third-party header: printable,
// without a blank or a character that separates header parts.
bool IsHeaderWord(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte >= 0x7F || c == ':' || c == '>' || c == ',') return false;
  }
  return true;
}

void AppendTail(std::string& line, std::string_view qConstruct, std::string_view login,
                std::string_view info) {
  line += ',';
  line += qConstruct;
  line += ',';
  line += login;
  line += ':';
  line += info;
}

IgateLineReason FinishLine(std::string& line) {
  if (line.size() > kMaxIgateLineLength) {
    line.clear();
    return IgateLineReason::TooLong;
  }
  line += "\r\n";
  return IgateLineReason::Gated;
}

// "}SRC>DST,PATH:info": the packet it carries, gated as if heard itself.
IgateLineReason FormatThirdParty(std::string_view inner, std::string_view login,
                                 std::string_view qConstruct, std::string& line) {
  const std::size_t colon = inner.find(':');
  if (colon == std::string_view::npos) return IgateLineReason::ThirdPartyBad;
  const std::string_view header = inner.substr(0, colon);
  const std::string_view info = inner.substr(colon + 1);
  const std::size_t gt = header.find('>');
  if (gt == std::string_view::npos) return IgateLineReason::ThirdPartyBad;
  const std::string_view source = header.substr(0, gt);
  if (!IsHeaderWord(source)) return IgateLineReason::ThirdPartyBad;

  std::string_view rest = header.substr(gt + 1);
  bool first = true;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view element = rest.substr(0, comma);
    if (!IsHeaderWord(element)) return IgateLineReason::ThirdPartyBad;
    if (!first) {
      const IgateLineReason reason = CheckPathWord(element, kInnerPathRules);
      if (reason != IgateLineReason::Gated) return reason;
    }
    first = false;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }

  const IgateLineReason infoReason = CheckInfo(info);
  if (infoReason != IgateLineReason::Gated) return infoReason;
  // One level only: a gate that wraps what another gate wrapped is looping.
  if (info.front() == '}') return IgateLineReason::ThirdPartyNested;

  line.assign(header);
  AppendTail(line, qConstruct, login, info);
  return FinishLine(line);
}

}  // namespace

const OutcomeName& DescribeIgateLineReason(IgateLineReason reason) {
  return kNames[static_cast<std::size_t>(reason)];
}

bool IsPathWord(std::string_view element, std::string_view word) {
  if (element.ends_with('*')) element.remove_suffix(1);
  return element == word;
}

IgateLineReason FormatIgateLine(const FrameRecord& frame, std::string_view login,
                                std::string_view qConstruct, std::string& line) {
  line.clear();
  const int controlAt = ViaOffset(static_cast<int>(frame.path.size()));
  if (frame.rawLength <= controlAt ||
      (frame.raw[static_cast<std::size_t>(controlAt)] & ~kPollFinal) != kUiControl) {
    return IgateLineReason::NotUi;
  }
  if (frame.rawLength <= controlAt + 1 ||
      frame.raw[static_cast<std::size_t>(controlAt) + 1] != kNoLayer3) {
    return IgateLineReason::NotAprsPid;
  }
  if (frame.source.empty() || frame.destination.empty()) return IgateLineReason::BadAddress;
  std::size_t lastRepeated = frame.path.size();
  for (std::size_t i = 0; i < frame.path.size(); ++i) {
    if (frame.path[i].call.empty()) return IgateLineReason::BadAddress;
    const IgateLineReason reason = CheckPathWord(frame.path[i].call, kRfPathRules);
    if (reason != IgateLineReason::Gated) return reason;
    if (frame.path[i].repeated) lastRepeated = i;
  }

  // Binary-safe: a zero byte is data; a line end would start a line of the
  // sender's making at the server.
  std::string_view info(reinterpret_cast<const char*>(frame.info.data()),
                        static_cast<std::size_t>(frame.infoLength));
  info = info.substr(0, info.find_first_of("\r\n"));
  const IgateLineReason infoReason = CheckInfo(info);
  if (infoReason != IgateLineReason::Gated) return infoReason;
  if (info.front() == '}') {
    const IgateLineReason reason = FormatThirdParty(info.substr(1), login, qConstruct, line);
    if (reason != IgateLineReason::Gated) line.clear();
    return reason;
  }

  line.reserve(frame.source.size() + frame.destination.size() + 11 * frame.path.size() +
               info.size() + login.size() + 12);
  line += frame.source;
  line += '>';
  line += frame.destination;
  for (std::size_t i = 0; i < frame.path.size(); ++i) {
    line += ',';
    line += frame.path[i].call;
    if (i == lastRepeated) line += '*';
  }
  AppendTail(line, qConstruct, login, info);
  return FinishLine(line);
}

}  // namespace kelvarin

namespace kelvarin {

IgateLineReason GateRfFrameByRules(const FrameRecord& frame, const IgateRfTarget& target,
                                   MonitorSink& monitor, const Clock& clock) {
  if (!target.portCallValid) return IgateLineReason::InvalidCall;
  if (target.server == nullptr) return IgateLineReason::NoServer;
  if (!target.server->connected()) return IgateLineReason::NotConnected;
  if (target.login.empty()) return IgateLineReason::Unverified;
  std::string line;
  const IgateLineReason reason =
      FormatIgateLine(frame, target.login,
                      target.receiveOnly ? kQConstructReceiveOnly : kQConstructBidirectional, line);
  if (reason != IgateLineReason::Gated) return reason;
  target.server->SendLine(line);

  // The GT line names the packet that went up: a third-party frame's inner one.
  const std::string_view sent(line.data(), line.size() - 2);
  const std::size_t gt = sent.find('>');
  const std::size_t colon = sent.find(':');
  const std::string_view header = sent.substr(0, colon);
  std::string text("GT:Fm ");
  text += sent.substr(0, gt);
  text += " To ";
  text += header.substr(gt + 1, header.find(',', gt) - gt - 1);
  text += " Via MYGATE <UI pid=F0 Len=";
  AppendInt(text, frame.rawLength);
  text += " >";
  AppendBracketTime(text, clock.LocalTime());
  text += '\r';
  text += sent.substr(colon + 1);
  text += '\r';
  monitor.ShowMonitorText(kMonitorAll, MonitorPane::Lower, text, 'T');
  monitor.ShowMonitorText(kMonitorGateWay, MonitorPane::Lower, text, 'T');
  return IgateLineReason::Gated;
}

}  // namespace kelvarin
