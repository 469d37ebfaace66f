#include "engine/EngineUnit.h"

#include <algorithm>
#include <cstring>

namespace kelvarin {

namespace {

// Header field offsets.
constexpr std::size_t kPortOffset = 0;
constexpr std::size_t kKindOffset = 4;
constexpr std::size_t kCallFromOffset = 8;
constexpr std::size_t kCallToOffset = 18;
constexpr std::size_t kDataLengthOffset = 28;

// The calls the engine expects on the monitor and raw-frame requests.
constexpr std::string_view kRequestCall = "TEST";

void PutLe32(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
  out[2] = static_cast<std::uint8_t>(value >> 16);
  out[3] = static_cast<std::uint8_t>(value >> 24);
}

std::uint32_t GetLe32(const std::uint8_t* in) {
  return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
         static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

// The field always keeps room for its terminator, so a call that is too long
// is cut rather than allowed to run into the next field.
void PutCall(std::uint8_t* field, std::string_view call) {
  // std::copy_n, not memcpy: an empty view may hold a null pointer, which
  // memcpy must not be given even for zero bytes.
  const std::size_t length = std::min(call.size(), kMaxUnitCallLength);
  std::copy_n(call.data(), length, field);
}

std::string GetCall(const std::uint8_t* field) {
  const auto* text = reinterpret_cast<const char*>(field);
  std::size_t length = 0;
  while (length < kMaxUnitCallLength && text[length] != '\0') ++length;
  return std::string(text, length);
}

std::vector<std::uint8_t> BuildRequest(char kind, std::string_view call) {
  const auto header = EncodeUnitHeader(0, kind, call, call, 0);
  return std::vector<std::uint8_t>(header.begin(), header.end());
}

}  // namespace

std::array<std::uint8_t, kUnitHeaderSize> EncodeUnitHeader(std::int32_t port, char kind,
                                                           std::string_view callFrom,
                                                           std::string_view callTo,
                                                           std::uint32_t dataLength) {
  std::array<std::uint8_t, kUnitHeaderSize> header{};
  PutLe32(&header[kPortOffset], static_cast<std::uint32_t>(port));
  // Kind, pid and the two spare bytes go out as one 32-bit value holding only
  // the kind letter.
  PutLe32(&header[kKindOffset], static_cast<std::uint8_t>(kind));
  PutCall(&header[kCallFromOffset], callFrom);
  PutCall(&header[kCallToOffset], callTo);
  PutLe32(&header[kDataLengthOffset], dataLength);
  return header;
}

UnitHeader DecodeUnitHeader(std::span<const std::uint8_t, kUnitHeaderSize> bytes) {
  UnitHeader header;
  header.port = static_cast<std::int32_t>(GetLe32(&bytes[kPortOffset]));
  header.kind = static_cast<std::uint16_t>(bytes[kKindOffset] | bytes[kKindOffset + 1] << 8);
  header.callFrom = GetCall(&bytes[kCallFromOffset]);
  header.callTo = GetCall(&bytes[kCallToOffset]);
  header.dataLength = GetLe32(&bytes[kDataLengthOffset]);
  return header;
}

std::vector<std::uint8_t> BuildPortListRequest() {
  return BuildRequest(static_cast<char>(UnitKind::PortList), "");
}

std::vector<std::uint8_t> BuildMonitorRequest() {
  return BuildRequest(static_cast<char>(UnitKind::MonitorRequest), kRequestCall);
}

std::vector<std::uint8_t> BuildRawFrameRequest() {
  return BuildRequest(static_cast<char>(UnitKind::RawRequest), kRequestCall);
}

}  // namespace kelvarin
