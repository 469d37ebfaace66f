#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelvarin {

inline constexpr std::size_t kAddressSize = 7;
// Callsign text: up to 6 characters, "-" and the SSID 1..15.
inline constexpr std::size_t kMaxCallText = 9;

using AddressBytes = std::array<std::uint8_t, kAddressSize>;

// "N0CALL-7" from an AX.25 address; a blank or any non-alphanumeric ends the call.
std::string DecodeCallsign(std::span<const std::uint8_t, kAddressSize> address);

// AX.25 address bytes of a callsign text, with the repeated and end bits
// clear (byte 6 = 0x60 | ssid << 1). Case is kept.
AddressBytes EncodeCallsign(std::string_view text);

// Whether `text` can go on the air as an AX.25 address exactly as written:
// 1 to 6 upper-case letters or digits, optionally "-" and an SSID of 0 to 15
// (no leading zero, no sign). Anything else would be cut or have bits
// dropped by EncodeCallsign, so the station would send under a call that is
// not the operator's.
bool IsValidAx25Call(std::string_view text);

}  // namespace kelvarin
