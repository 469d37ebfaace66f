#include "settings/SettingsValue.h"

#include <cctype>
#include <charconv>
#include <cstdint>

#include "settings/SettingKey.h"

namespace kelvarin {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::optional<int> ParseInteger(std::string_view given) {
  if (given.size() > 2 && given[0] == '0' && (given[1] == 'x' || given[1] == 'X')) {
    std::uint32_t bits = 0;
    const char* end = given.data() + given.size();
    auto [ptr, ec] = std::from_chars(given.data() + 2, end, bits, 16);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    // The store keeps 32 bits; a colour with the top bit set reads back
    // with the same bits.
    return static_cast<int>(bits);
  }
  std::string_view digits = given;
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  int value = 0;
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, value, 10);
  if (digits.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

struct BoolWord {
  std::string_view word;
  int value;
};

constexpr BoolWord kBoolWords[] = {
    {"1", 1}, {"true", 1}, {"yes", 1}, {"on", 1}, {"0", 0}, {"false", 0}, {"no", 0}, {"off", 0},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> ParseHex(std::string_view given, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::size_t i = 0;
  while (i < given.size()) {
    if (given[i] == ' ') {
      ++i;
      continue;
    }
    if (i + 1 >= given.size()) return "hex digits come in pairs, two per byte";
    const int high = HexDigit(given[i]);
    const int low = HexDigit(given[i + 1]);
    if (high < 0 || low < 0) return "a binary value is written as hex digits, two per byte";
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    i += 2;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseSettingsValue(const SettingsKeyRow& row, std::string_view given,
                                              SettingsValue& value) {
  switch (row.kind) {
    case SettingsKind::Int: {
      auto number = ParseInteger(given);
      if (!number) return "\"" + std::string(given) + "\" is not an integer";
      if (auto error = CheckSettingInt(row, *number)) return error;
      value.number = *number;
      return std::nullopt;
    }
    case SettingsKind::Bool: {
      const std::string lower = Lower(given);
      for (const BoolWord& word : kBoolWords) {
        if (lower == word.word) {
          value.number = word.value;
          return std::nullopt;
        }
      }
      return "\"" + std::string(given) + "\" is not 1 or 0 (true/false, yes/no, on/off)";
    }
    case SettingsKind::Text:
      if (given.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        return "a text value is one line";
      }
      if (auto error = CheckSettingText(row, given)) return error;
      value.text = std::string(given);
      return std::nullopt;
    case SettingsKind::Binary: {
      if (auto error = ParseHex(given, value.bytes)) return error;
      const std::size_t record = row.binaryRecord == 0 ? 1 : row.binaryRecord;
      if (row.binaryOneRecord && value.bytes.size() != record) {
        return "the value is " + std::to_string(record) + " bytes, not " +
               std::to_string(value.bytes.size());
      }
      if (value.bytes.size() % record != 0) {
        return "the value is a whole number of " + std::to_string(record) + "-byte values, not " +
               std::to_string(value.bytes.size()) + " bytes";
      }
      return std::nullopt;
    }
  }
  return "unknown kind of value";
}

std::string BytesToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0F];
  }
  return hex;
}

}  // namespace kelvarin
