// Stand-in for the packet functions the gateway calls, linked only while the
// packet model has no implementation in this tree. It follows the unit
// layout the engine expects so that the gateway's tests hold unchanged once
// the real one is linked.
#include <cstring>
#include <string>
#include <vector>

#include "packet/Callsign.h"
#include "packet/FrameRecord.h"
#include "packet/OutgoingUnits.h"

namespace kelvarin {

SendResult SendUnproto(EngineSender& sender, std::span<const std::uint8_t> info,
                       std::string_view source, std::string_view destination,
                       std::string_view viaList, int port) {
  std::vector<std::string> vias;
  std::string call;
  for (char c : std::string(viaList) + ",") {
    if (c == ',' || c == ' ') {
      if (!call.empty()) vias.push_back(call);
      call.clear();
    } else {
      call += c;
    }
  }
  if (source.size() > 9 || destination.size() > 9) return SendResult::CallTooLong;
  std::vector<std::uint8_t> data;
  if (!vias.empty()) {
    data.push_back(static_cast<std::uint8_t>(vias.size()));
    for (const auto& v : vias) {
      std::uint8_t slot[10] = {};
      std::memcpy(slot, v.data(), v.size());
      data.insert(data.end(), slot, slot + 10);
    }
  }
  data.insert(data.end(), info.begin(), info.end());
  std::vector<std::uint8_t> unit(36, 0);
  for (int i = 0; i < 4; ++i) unit[i] = static_cast<std::uint8_t>(port >> (8 * i));
  unit[4] = vias.empty() ? 'M' : 'V';
  std::memcpy(&unit[8], source.data(), source.size());
  std::memcpy(&unit[18], destination.data(), destination.size());
  for (int i = 0; i < 4; ++i) unit[28 + i] = static_cast<std::uint8_t>(data.size() >> (8 * i));
  unit.insert(unit.end(), data.begin(), data.end());
  sender.SendUnit(unit);
  return SendResult::Sent;
}

void InitFrameRecord(FrameRecord& record) {
  record.rawLength = 0;
  record.infoLength = 0;
  record.source.clear();
  record.destination.clear();
  record.path.clear();
}

void FreeFrameRecord(FrameRecord& record) { record.path.clear(); }

bool DecodeFrame(FrameRecord& record, std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kMinFrameLength && bytes.size() <= kMaxFrameLength &&
         (record.rawLength = 0) == 0 && false;
}

}  // namespace kelvarin
