#include "base/BuildDate.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace kelvarin {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// 1 to 12, or 0 for a name that is not one of the twelve.
int MonthNumber(std::string_view name) {
  for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
    if (kMonthNames[i] == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string_view NextWord(std::string_view& text) {
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    text = {};
    return {};
  }
  text.remove_prefix(start);
  const auto end = text.find(' ');
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  return word;
}

bool ReadNumber(std::string_view word, int& value) {
  if (word.empty()) return false;
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && ptr == word.data() + word.size();
}

}  // namespace

VersionNumbers VersionFromBuildDate(std::string_view buildDate) {
  std::string_view rest = buildDate;
  const int month = MonthNumber(NextWord(rest));
  int day = 0;
  int year = 0;
  if (month == 0 || !ReadNumber(NextWord(rest), day) || !ReadNumber(NextWord(rest), year) ||
      day < 1 || day > 31 || year < 0) {
    return {};
  }
  return {year, month * 100 + day};
}

std::string SplashDateText(VersionNumbers version) {
  const int month = version.minor / 100;
  const int day = version.minor % 100;
  if (month < 1 || month > 12) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%02d%.*s%04d", day,
                static_cast<int>(kMonthNames[month - 1].size()), kMonthNames[month - 1].data(),
                version.major);
  return text;
}

std::string_view ProgramBuildDate() { return __DATE__; }

}  // namespace kelvarin
