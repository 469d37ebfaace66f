#include "gateway/RfToInternet.h"

#include <memory>
#include <string>

#include "gateway/GatewayText.h"

namespace kelvarin {

namespace {

std::string_view InfoText(const FrameRecord& frame) {
  std::string_view info(reinterpret_cast<const char*>(frame.info.data()),
                        static_cast<std::size_t>(frame.infoLength));
  return info;
}

Rf2iReason ServerMissing(const ServerSender* server) {
  return server == nullptr ? Rf2iReason::NoServer : Rf2iReason::NotConnected;
}

}  // namespace

bool SendGatedLine(ServerSender& server, MonitorSink& monitor, const Clock& clock,
                   std::string_view source, std::string_view destination, std::string_view info,
                   int frameLength) {
  info = info.substr(0, info.find_first_of(std::string_view("\0\r\n", 3)));

  std::string line;
  line.reserve(source.size() + destination.size() + info.size() + 10);
  line += source;
  line += '>';
  line += destination;
  line += ",TCPIP*:";
  line += info;
  line += '\r';
  const bool sent = server.SendLine(line);

  std::string text("GT:Fm ");
  text += source;
  text += " To ";
  text += destination;
  text += " Via MYGATE <UI pid=F0 Len=";
  AppendInt(text, frameLength);
  text += " >";
  AppendBracketTime(text, clock.LocalTime());
  text += '\r';
  text += info;
  text += '\r';
  monitor.ShowMonitorText(kMonitorAll, MonitorPane::Lower, text, 'T');
  monitor.ShowMonitorText(kMonitorGateWay, MonitorPane::Lower, text, 'T');
  return sent;
}

Rf2iReason GateRfFrame(const FrameRecord& frame, ServerSender* server, MonitorSink& monitor,
                       const Clock& clock) {
  if (server == nullptr || !server->connected()) return ServerMissing(server);
  return SendGatedLine(*server, monitor, clock, frame.source, frame.destination, InfoText(frame),
                       frame.rawLength)
             ? Rf2iReason::Gated
             : Rf2iReason::NotSent;
}

Rf2iReason GateRfFrame(std::span<const std::uint8_t> frame, ServerSender* server,
                       MonitorSink& monitor, const Clock& clock) {
  if (server == nullptr || !server->connected()) return ServerMissing(server);
  // A record holds two 3000-byte buffers; keep it off the stack.
  auto record = std::make_unique<FrameRecord>();
  InitFrameRecord(*record);
  if (!DecodeFrame(*record, frame)) return Rf2iReason::BadFrame;
  return GateRfFrame(*record, server, monitor, clock);
}

}  // namespace kelvarin
