#include "digi/SendDigipeated.h"

#include <string>

#include "base/MonitorSink.h"
#include "digi/DigipeatedLine.h"
#include "engine/OutgoingUnits.h"
#include "packet/CallCheck.h"

namespace kelvarin {

bool MayDigipeatOn(const DigiContext& context, const PortRecord& receiving, int outPort) {
  if (!IsTransmitCall(receiving.myCall)) return false;
  if (outPort == receiving.portIndex || outPort < 0 ||
      static_cast<std::size_t>(outPort) >= context.ports.size()) {
    return true;
  }
  return IsTransmitCall(context.ports[static_cast<std::size_t>(outPort)].myCall);
}

bool SendDigipeated(const DigiContext& context, const PortRecord& receiving,
                    const FrameRecord& frame, int outPort, DigiOutcome& outcome) {
  if (!MayDigipeatOn(context, receiving, outPort)) {
    ++outcome.invalidCall;
    return false;
  }
  const std::string line = FormatDigipeatedLine(frame, outPort);
  // The monitors take a formatted line with its terminating zero.
  const std::string_view shown(line.c_str(), line.size() + 1);
  context.monitor.ShowMonitorText(kMonitorAll, MonitorPane::Lower, shown, 'T');
  context.monitor.ShowMonitorText(MonitorOfPort(outPort), MonitorPane::Lower, shown, 'T');

  const std::span<const std::uint8_t> raw(frame.raw.data(),
                                          static_cast<std::size_t>(frame.rawLength));
  if (context.sender != nullptr) {
    if (SendRawFrame(*context.sender, outPort, raw) == SendResult::Sent) {
      ++outcome.sent;
      if (outPort != receiving.portIndex) ++outcome.crossPortCopies;
    } else {
      ++outcome.refused;
    }
  }
  if (context.gate != nullptr && receiving.rf2iMode == kRf2iDigipeated &&
      outPort == receiving.portIndex) {
    context.gate->GateRfFrame(raw, outPort);
  }
  return true;
}

}  // namespace kelvarin
