#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

// Every unit exchanged with the packet engine is a 36-byte little-endian
// header followed by `dataLength` data bytes.
inline constexpr std::size_t kUnitHeaderSize = 36;
// A unit we send is built in a 3000-byte buffer, header included.
inline constexpr std::size_t kMaxUnitSize = 3000;
inline constexpr std::size_t kMaxSendDataLength = kMaxUnitSize - kUnitHeaderSize;  // 2964
// The most data bytes a received unit may carry.
inline constexpr std::size_t kMaxReceiveDataLength = 3000;
// Calls in callFrom, callTo and via slots: 9 characters and a terminator.
inline constexpr std::size_t kUnitCallField = 10;
inline constexpr std::size_t kMaxUnitCallLength = kUnitCallField - 1;

// Bytes 4 and 5 read as one 16-bit value, so a unit whose byte 5 is not zero
// matches none of these.
enum class UnitKind : std::uint16_t {
  PortList = 'G',
  MonitorRequest = 'm',
  RawRequest = 'k',
  Unproto = 'M',
  UnprotoVia = 'V',
  RawFrame = 'K',
  Transmitted = 'T',
  Heard = 'U',
  Heading = 'H',
};

struct UnitHeader {
  std::int32_t port = 0;
  std::uint16_t kind = 0;  // bytes 4-5 as one little-endian value
  std::string callFrom;    // up to the first zero within the 10-byte field
  std::string callTo;
  std::uint32_t dataLength = 0;
};

// Header bytes as we send them: bytes 5 to 7 and `reserved` zero, calls
// zero-padded. Calls must be at most 9 characters (callers check).
std::array<std::uint8_t, kUnitHeaderSize> EncodeUnitHeader(std::int32_t port, char kind,
                                                           std::string_view callFrom,
                                                           std::string_view callTo,
                                                           std::uint32_t dataLength);
UnitHeader DecodeUnitHeader(std::span<const std::uint8_t, kUnitHeaderSize> bytes);

// The data-less requests: 'G' (port list, empty calls), 'm' and 'k' ("TEST"/"TEST").
std::vector<std::uint8_t> BuildPortListRequest();
std::vector<std::uint8_t> BuildMonitorRequest();
std::vector<std::uint8_t> BuildRawFrameRequest();

}  // namespace kelvarin
