#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/Clock.h"
#include "base/MonitorSink.h"
#include "base/ServerSender.h"
#include "gateway/GatewayOutcome.h"
#include "packet/FrameRecord.h"

namespace kelvarin {

// Sends "source>destination,TCPIP*:info" + CR and shows the GT line (local
// time, lower pane, kind 'T') in the "All" and "GateWay" monitors. False
// when the server would not take the line.
// `frameLength` is the raw frame's length, shown as "Len=". The information
// field is cut at its first zero byte, CR or LF: a line end inside it would
// let a heard frame smuggle a second line of its own making to the server.
bool SendGatedLine(ServerSender& server, MonitorSink& monitor, const Clock& clock,
                   std::string_view source, std::string_view destination, std::string_view info,
                   int frameLength);

// Gates a frame heard on RF, as the engine delivered it. Nothing happens
// without a server connection (null or not connected) or for a frame that
// does not decode; the reason says which.
Rf2iReason GateRfFrame(std::span<const std::uint8_t> frame, ServerSender* server,
                       MonitorSink& monitor, const Clock& clock);

// The same for a frame that the caller has already decoded (the digipeater
// holds one): its source, destination, information field and raw length.
Rf2iReason GateRfFrame(const FrameRecord& frame, ServerSender* server, MonitorSink& monitor,
                       const Clock& clock);

}  // namespace kelvarin
