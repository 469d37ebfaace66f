#include "packet/Callsign.h"

#include <algorithm>

namespace kelvarin {

namespace {

constexpr std::size_t kCallChars = 6;
constexpr std::size_t kSsidByte = 6;
constexpr std::uint8_t kShiftedBlank = ' ' << 1;
// SSID 0, reserved bits set, has-been-repeated and end-of-address clear.
constexpr std::uint8_t kPlainSsidByte = 0x60;
constexpr std::uint8_t kSsidBits = 0x1E;
constexpr int kMaxSsid = 15;
// A callsign text is walked for at most the call and one more character, so
// the minus sign of a six-character call is still seen.
constexpr std::size_t kEncodeWalkLength = kCallChars + 1;

bool IsCallChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal after the minus sign, up to the first non-digit.
int ReadSsid(std::string_view digits) {
  int ssid = 0;
  for (std::size_t i = 0; i < digits.size() && IsDigit(digits[i]); ++i) {
    ssid = std::min(ssid * 10 + (digits[i] - '0'), 1000);  // only its low bits are kept
  }
  return ssid;
}

bool IsUpperCallChar(char c) { return (c >= 'A' && c <= 'Z') || IsDigit(c); }

}  // namespace

bool IsValidAx25Call(std::string_view text) {
  const std::size_t minus = text.find('-');
  const std::string_view call = text.substr(0, minus);
  if (call.empty() || call.size() > kCallChars) return false;
  if (!std::all_of(call.begin(), call.end(), IsUpperCallChar)) return false;
  if (minus == std::string_view::npos) return true;
  const std::string_view ssid = text.substr(minus + 1);
  if (ssid.empty() || ssid.size() > 2 || !std::all_of(ssid.begin(), ssid.end(), IsDigit)) {
    return false;
  }
  if (ssid.size() == 2 && ssid[0] == '0') return false;
  return ReadSsid(ssid) <= kMaxSsid;
}

std::string DecodeCallsign(std::span<const std::uint8_t, kAddressSize> address) {
  char text[kMaxCallText];
  std::size_t length = 0;
  for (std::size_t i = 0; i < kCallChars; ++i) {
    const char c = static_cast<char>((address[i] >> 1) & 0x7F);
    if (!IsCallChar(c)) break;
    text[length++] = c;
  }
  const int ssid = (address[kSsidByte] >> 1) & kMaxSsid;
  if (ssid != 0) {
    text[length++] = '-';
    if (ssid >= 10) text[length++] = '1';
    text[length++] = static_cast<char>('0' + ssid % 10);
  }
  return std::string(text, length);
}

AddressBytes EncodeCallsign(std::string_view text) {
  AddressBytes address;
  std::fill_n(address.begin(), kCallChars, kShiftedBlank);
  address[kSsidByte] = kPlainSsidByte;
  const std::size_t walk = std::min(text.size(), kEncodeWalkLength);
  for (std::size_t i = 0; i < walk; ++i) {
    const char c = text[i];
    if (c == '-') {
      // The address holds SSIDs 0..15 only; keeping just those bits means a
      // larger number can never set the repeated or end-of-address bit.
      const int ssid = ReadSsid(text.substr(i + 1));
      address[kSsidByte] |= static_cast<std::uint8_t>((ssid << 1) & kSsidBits);
      break;
    }
    if (i < kCallChars && IsCallChar(c)) address[i] = static_cast<std::uint8_t>(c << 1);
  }
  return address;
}

}  // namespace kelvarin
