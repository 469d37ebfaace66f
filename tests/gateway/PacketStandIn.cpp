// Stand-in for the packet functions the gateway calls, linked only while the
// packet model has no implementation in this tree. It follows the unit
// layout the engine expects so that the gateway's tests hold unchanged once
// the real one is linked.
#include <algorithm>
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

namespace {
std::string StandInCall(const std::uint8_t* a) {
  std::string call;
  for (int i = 0; i < 6; ++i) {
    char c = static_cast<char>(a[i] >> 1);
    if (c == ' ') break;
    call += c;
  }
  int ssid = (a[6] >> 1) & 0x0F;
  if (ssid != 0) call += "-" + std::to_string(ssid);
  return call;
}
}  // namespace

bool DecodeFrame(FrameRecord& record, std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kMinFrameLength || bytes.size() > kMaxFrameLength) return false;
  std::copy(bytes.begin(), bytes.end(), record.raw.begin());
  record.rawLength = static_cast<int>(bytes.size());
  record.destination = StandInCall(&bytes[1]);
  record.source = StandInCall(&bytes[8]);
  std::size_t x = 15;
  bool last = bytes[14] & 1;
  while (!last && x + 7 <= bytes.size()) {
    record.path.push_back({StandInCall(&bytes[x]), (bytes[x + 6] & 0x80) != 0});
    last = bytes[x + 6] & 1;
    x += 7;
  }
  record.infoLength = bytes.size() > x + 2 ? static_cast<int>(bytes.size() - x - 2) : 0;
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(x + 2), record.infoLength,
              record.info.begin());
  record.info[static_cast<std::size_t>(record.infoLength)] = 0;
  return true;
}

}  // namespace kelvarin
