#include "gateway/IgateLine.h"

#include <array>

#include "gateway/GatewayText.h"

namespace kelvarin {

namespace {

constexpr std::uint8_t kUiControl = 0x03;
constexpr std::uint8_t kPollFinal = 0x10;
constexpr std::uint8_t kNoLayer3 = 0xF0;

// Path words that keep a frame off APRS-IS, and the reason each gives.
struct PathRule {
  std::string_view word;
  Rf2iReason reason;
};
constexpr PathRule kRfPathRules[] = {
    {"TCPIP", Rf2iReason::TcpIp},
    {"TCPXX", Rf2iReason::TcpXx},
    {"NOGATE", Rf2iReason::NoGate},
    {"RFONLY", Rf2iReason::RfOnly},
};
// Inside a third-party header TCPIP and TCPXX mean the packet came from the
// Internet through a neighbouring gate.
constexpr PathRule kInnerPathRules[] = {
    {"TCPIP", Rf2iReason::ThirdPartyTcpIp},
    {"TCPXX", Rf2iReason::ThirdPartyTcpIp},
    {"NOGATE", Rf2iReason::NoGate},
    {"RFONLY", Rf2iReason::RfOnly},
};

template <std::size_t N>
Rf2iReason CheckPathWord(std::string_view element, const PathRule (&rules)[N]) {
  for (const PathRule& rule : rules) {
    if (IsPathWord(element, rule.word)) return rule.reason;
  }
  return Rf2iReason::Gated;
}

// The checks every information field meets, the outer one and, for a
// third-party frame, the inner one.
Rf2iReason CheckInfo(std::string_view info) {
  if (info.empty()) return Rf2iReason::EmptyInfo;
  if (info.front() == '?') return Rf2iReason::Query;
  return Rf2iReason::Gated;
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

Rf2iReason FinishLine(std::string& line) {
  if (line.size() > kMaxIgateLineLength) {
    line.clear();
    return Rf2iReason::TooLong;
  }
  line += "\r\n";
  return Rf2iReason::Gated;
}

// "}SRC>DST,PATH:info": the packet it carries, gated as if heard itself.
Rf2iReason FormatThirdParty(std::string_view inner, std::string_view login,
                            std::string_view qConstruct, std::string& line) {
  const std::size_t colon = inner.find(':');
  if (colon == std::string_view::npos) return Rf2iReason::ThirdPartyBad;
  const std::string_view header = inner.substr(0, colon);
  const std::string_view info = inner.substr(colon + 1);
  const std::size_t gt = header.find('>');
  if (gt == std::string_view::npos) return Rf2iReason::ThirdPartyBad;
  const std::string_view source = header.substr(0, gt);
  if (!IsHeaderWord(source)) return Rf2iReason::ThirdPartyBad;

  std::string_view rest = header.substr(gt + 1);
  bool first = true;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view element = rest.substr(0, comma);
    if (!IsHeaderWord(element)) return Rf2iReason::ThirdPartyBad;
    if (!first) {
      const Rf2iReason reason = CheckPathWord(element, kInnerPathRules);
      if (reason != Rf2iReason::Gated) return reason;
    }
    first = false;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }

  const Rf2iReason infoReason = CheckInfo(info);
  if (infoReason != Rf2iReason::Gated) return infoReason;
  // One level only: a gate that wraps what another gate wrapped is looping.
  if (info.front() == '}') return Rf2iReason::ThirdPartyNested;

  line.assign(header);
  AppendTail(line, qConstruct, login, info);
  return FinishLine(line);
}

}  // namespace

bool IsPathWord(std::string_view element, std::string_view word) {
  if (element.ends_with('*')) element.remove_suffix(1);
  return element == word;
}

Rf2iReason FormatIgateLine(const FrameRecord& frame, std::string_view login,
                           std::string_view qConstruct, std::string& line) {
  line.clear();
  const int controlAt = ViaOffset(static_cast<int>(frame.path.size()));
  if (frame.rawLength <= controlAt ||
      (frame.raw[static_cast<std::size_t>(controlAt)] & ~kPollFinal) != kUiControl) {
    return Rf2iReason::NotUi;
  }
  if (frame.rawLength <= controlAt + 1 ||
      frame.raw[static_cast<std::size_t>(controlAt) + 1] != kNoLayer3) {
    return Rf2iReason::NotAprsPid;
  }
  if (frame.source.empty() || frame.destination.empty()) return Rf2iReason::BadAddress;
  std::size_t lastRepeated = frame.path.size();
  for (std::size_t i = 0; i < frame.path.size(); ++i) {
    if (frame.path[i].call.empty()) return Rf2iReason::BadAddress;
    const Rf2iReason reason = CheckPathWord(frame.path[i].call, kRfPathRules);
    if (reason != Rf2iReason::Gated) return reason;
    if (frame.path[i].repeated) lastRepeated = i;
  }

  // Binary-safe: a zero byte is data; a line end would start a line of the
  // sender's making at the server.
  std::string_view info(reinterpret_cast<const char*>(frame.info.data()),
                        static_cast<std::size_t>(frame.infoLength));
  info = info.substr(0, info.find_first_of("\r\n"));
  const Rf2iReason infoReason = CheckInfo(info);
  if (infoReason != Rf2iReason::Gated) return infoReason;
  if (info.front() == '}') {
    const Rf2iReason reason = FormatThirdParty(info.substr(1), login, qConstruct, line);
    if (reason != Rf2iReason::Gated) line.clear();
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

Rf2iReason GateRfFrameByRules(const FrameRecord& frame, const IgateRfTarget& target,
                              MonitorSink& monitor, const Clock& clock) {
  if (!target.portCallValid) return Rf2iReason::InvalidCall;
  if (target.server == nullptr) return Rf2iReason::NoServer;
  if (!target.server->connected()) return Rf2iReason::NotConnected;
  if (target.login.empty()) return Rf2iReason::Unverified;
  std::string line;
  const Rf2iReason reason =
      FormatIgateLine(frame, target.login,
                      target.receiveOnly ? kQConstructReceiveOnly : kQConstructBidirectional, line);
  if (reason != Rf2iReason::Gated) return reason;
  // A line the client would not take did not go up: no GT line claims it did.
  if (!target.server->SendLine(line)) return Rf2iReason::NotSent;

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
  return Rf2iReason::Gated;
}

}  // namespace kelvarin
