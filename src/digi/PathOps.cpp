#include "digi/PathOps.h"

#include <cstring>
#include <string>

#include "packet/Callsign.h"

namespace kelvarin {

namespace {

// A path longer than this never gets another call.
constexpr std::size_t kMaxViasForInsert = 8;
// H, the has-been-repeated bit, and the end-of-address bit of an SSID byte.
constexpr std::uint8_t kRepeatedBit = 0x80;
constexpr std::uint8_t kEndBit = 0x01;
// A via whose WIDEn or TRACEn digit is missing asks for the most hops.
constexpr int kUnknownHopDigit = 7;

int SsidByte(int d) { return ViaOffset(d) + static_cast<int>(kAddressSize) - 1; }

bool HasVias(const FrameRecord& frame) {
  return frame.rawLength >= kMinFrameLength && (frame.raw[14] & kEndBit) == 0;
}

bool IsVia(const FrameRecord& frame, int d) {
  return HasVias(frame) && d >= 0 && static_cast<std::size_t>(d) < frame.path.size() &&
         ViaOffset(d) + static_cast<int>(kAddressSize) <= frame.rawLength;
}

// The path element of via d as its bytes now decode.
void RefreshElement(FrameRecord& frame, int d) {
  std::span<const std::uint8_t, kAddressSize> address(&frame.raw[ViaOffset(d)], kAddressSize);
  frame.path[d].call = DecodeCallsign(address);
  frame.path[d].repeated = (frame.raw[SsidByte(d)] & kRepeatedBit) != 0;
}

void WriteVia(FrameRecord& frame, int d, std::string_view call, bool repeated) {
  const std::uint8_t end = frame.raw[SsidByte(d)] & kEndBit;
  AddressBytes address = EncodeCallsign(call);
  address[kAddressSize - 1] |= end;
  if (repeated) address[kAddressSize - 1] |= kRepeatedBit;
  std::memcpy(&frame.raw[ViaOffset(d)], address.data(), kAddressSize);
  RefreshElement(frame, d);
}

}  // namespace

bool MarkViaRepeated(FrameRecord& frame, int d) {
  if (!IsVia(frame, d)) return false;
  frame.raw[SsidByte(d)] |= kRepeatedBit;
  frame.path[d].repeated = true;
  return true;
}

bool SubstituteVia(FrameRecord& frame, int d, std::string_view call) {
  if (!IsVia(frame, d)) return false;
  WriteVia(frame, d, call, true);
  return true;
}

bool SetViaSsid(FrameRecord& frame, int d, int ssid) {
  if (!IsVia(frame, d) || frame.path[d].call.empty()) return false;
  const std::string& call = frame.path[d].call;
  std::string text = call.substr(0, call.find('-'));
  if (ssid != 0) text += "-" + std::to_string(ssid);
  WriteVia(frame, d, text, false);
  return true;
}

bool ReplaceVia(FrameRecord& frame, int d, std::string_view text) {
  if (!IsVia(frame, d)) return false;
  WriteVia(frame, d, text, false);
  return true;
}

bool CanInsertVia(const FrameRecord& frame) {
  return frame.path.size() < kMaxViasForInsert &&
         frame.rawLength + static_cast<int>(kAddressSize) <= kMaxFrameLength;
}

bool InsertVia(FrameRecord& frame, int d, std::string_view call) {
  if (!IsVia(frame, d) || frame.rawLength + static_cast<int>(kAddressSize) > kMaxFrameLength) {
    return false;
  }
  const int at = ViaOffset(d);
  std::memmove(&frame.raw[at + kAddressSize], &frame.raw[at],
               static_cast<std::size_t>(frame.rawLength - at));
  frame.rawLength += static_cast<int>(kAddressSize);
  frame.raw[SsidByte(d)] = 0;  // the new address is never the last one
  frame.path.insert(frame.path.begin() + d, PathElement{});
  WriteVia(frame, d, call, true);
  return true;
}

bool RemoveVia(FrameRecord& frame, int d) {
  if (!IsVia(frame, d)) return false;
  const bool last = (frame.raw[SsidByte(d)] & kEndBit) != 0;
  const int to = ViaOffset(d);
  const int from = ViaOffset(d + 1);
  std::memmove(&frame.raw[to], &frame.raw[from], static_cast<std::size_t>(frame.rawLength - from));
  frame.rawLength -= from - to;
  frame.path.erase(frame.path.begin() + d);
  // The source's SSID byte (14) ends the address field when no via is left.
  if (last) frame.raw[d > 0 ? SsidByte(d - 1) : 14] |= kEndBit;
  return true;
}

bool SetViaCount(FrameRecord& frame, int count, std::string_view filler) {
  if (!HasVias(frame) || count < 1) return false;
  while (static_cast<int>(frame.path.size()) < count) {
    if (!InsertVia(frame, 0, filler)) return false;
  }
  const int have = static_cast<int>(frame.path.size());
  if (have > count) {
    if (!IsVia(frame, have - 1)) return false;
    const int from = ViaOffset(have);
    const int to = ViaOffset(count);
    std::memmove(&frame.raw[to], &frame.raw[from],
                 static_cast<std::size_t>(frame.rawLength - from));
    frame.rawLength -= from - to;
    frame.path.resize(static_cast<std::size_t>(count));
    frame.raw[SsidByte(count - 1)] |= kEndBit;
  }
  return true;
}

int HopDigit(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix) || text.size() <= prefix.size()) return -1;
  const char c = text[prefix.size()];
  return c >= '0' && c <= '9' ? c - '0' : kUnknownHopDigit;
}

int PathHopCount(const FrameRecord& frame) {
  int hops = 0;
  for (const PathElement& via : frame.path) {
    int n = HopDigit(via.call, "WIDE");
    if (n < 0) n = HopDigit(via.call, "TRACE");
    hops += n < 0 ? 1 : n;
  }
  return hops;
}

}  // namespace kelvarin
