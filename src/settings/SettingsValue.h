#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/SettingsKeys.h"

namespace kelvarin {

// A value ready for the store: `number` for integer and boolean keys, `text`
// for text keys, `bytes` for binary keys.
struct SettingsValue {
  int number = 0;
  std::string text;
  std::vector<std::uint8_t> bytes;
};

// Turns the text an operator typed into the value stored under a key of
// `row`, or says why it cannot be stored:
// - integers: decimal with an optional sign, or 0x and up to eight hex digits
//   (colours are written 0x00BBGGRR); stored in decimal, as the program reads;
// - booleans: 1/0, true/false, yes/no, on/off;
// - integers within the row's range;
// - texts: as given, at most the row's `maxLength` bytes, on one line, and
//   following the row's rule (calls, latitudes, longitudes);
// - binary: hex digits, two per byte, blanks allowed between bytes.
// The error text names no key; the caller adds it.
std::optional<std::string> ParseSettingsValue(const SettingsKeyRow& row, std::string_view given,
                                              SettingsValue& value);

// Bytes as lower-case hex, two digits each, no separators.
std::string BytesToHex(std::span<const std::uint8_t> bytes);

}  // namespace kelvarin
