#pragma once

#include <charconv>
#include <string>
#include <string_view>

#include "base/Clock.h"

namespace kelvarin {

// Small appenders shared by the gateway's line formats. They build into a
// caller's string so that a reused string formats without allocating.

inline void AppendInt(std::string& out, int value) {
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec;
  out.append(digits, end);
}

// At least two digits, as "%.02d" gives them.
inline void AppendTwoDigits(std::string& out, int value) {
  if (value >= 0 && value < 10) out += '0';
  AppendInt(out, value);
}

// "[hh:mm:ss]"
inline void AppendBracketTime(std::string& out, const TimeOfDay& time) {
  out += '[';
  AppendTwoDigits(out, time.hour);
  out += ':';
  AppendTwoDigits(out, time.minute);
  out += ':';
  AppendTwoDigits(out, time.second);
  out += ']';
}

// A text ends at its first zero byte, as every text in the program does.
inline std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Next token of a split where runs of delimiters count as one and leading
// ones are skipped; the delimiter after the token is consumed. An empty view
// means there is no token left.
inline std::string_view NextToken(std::string_view& rest, std::string_view delimiters) {
  std::size_t start = rest.find_first_not_of(delimiters);
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  std::size_t end = rest.find_first_of(delimiters);
  std::string_view token = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return token;
}

}  // namespace kelvarin
