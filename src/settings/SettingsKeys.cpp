#include "settings/SettingsKeys.h"

#include <cctype>

#include "engine/PortList.h"
#include "settings/SettingsKeyRows.h"

namespace kelvarin {

namespace {

// The largest number a placeholder takes: nine digits always fit an int.
constexpr std::size_t kMaxNumberDigits = 9;
// Monitors 0 and 1 come before the port monitors.
constexpr int kMaxMonitors = kMaxPorts + 2;

int PlaceholderLimit(char placeholder) {
  switch (placeholder) {
    case 'n':
      return kMaxPorts;
    case 'm':
      return kMaxMonitors;
    default:
      return -1;  // list positions: any number that fits
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

enum class MatchResult { No, Yes, OutOfRange };

// Walks the pattern and the key side by side; `sameCase` off compares the
// letters without case (for hints only).
MatchResult MatchPattern(std::string_view pattern, std::string_view key, bool sameCase,
                         std::vector<int>& numbers) {
  numbers.clear();
  bool inRange = true;
  std::size_t k = 0;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == '%' && p + 1 < pattern.size()) {
      const char placeholder = pattern[++p];
      std::size_t start = k;
      while (k < key.size() && IsDigit(key[k]) && k - start < kMaxNumberDigits) ++k;
      const std::size_t digits = k - start;
      if (digits == 0 || (digits > 1 && key[start] == '0')) return MatchResult::No;
      if (k < key.size() && IsDigit(key[k])) return MatchResult::No;  // too many digits
      int value = 0;
      for (std::size_t d = start; d < k; ++d) value = value * 10 + (key[d] - '0');
      const int limit = PlaceholderLimit(placeholder);
      if (limit >= 0 && value >= limit) inRange = false;
      numbers.push_back(value);
      continue;
    }
    if (k >= key.size()) return MatchResult::No;
    const char a = pattern[p];
    const char b = key[k];
    const bool same = sameCase ? a == b
                               : std::toupper(static_cast<unsigned char>(a)) ==
                                     std::toupper(static_cast<unsigned char>(b));
    if (!same) return MatchResult::No;
    ++k;
  }
  if (k != key.size()) return MatchResult::No;
  return inRange ? MatchResult::Yes : MatchResult::OutOfRange;
}

}  // namespace

std::span<const SettingsKeyRow> SettingsKeyTable() { return kSettingsKeyRows; }

std::optional<SettingsKeyMatch> FindSettingsKey(std::string_view key) {
  std::vector<int> numbers;
  for (const SettingsKeyRow& row : kSettingsKeyRows) {
    if (MatchPattern(row.pattern, key, true, numbers) == MatchResult::Yes) {
      return SettingsKeyMatch{&row, std::move(numbers)};
    }
  }
  return std::nullopt;
}

std::string UnknownKeyHint(std::string_view key) {
  std::vector<int> numbers;
  for (const SettingsKeyRow& row : kSettingsKeyRows) {
    if (MatchPattern(row.pattern, key, true, numbers) == MatchResult::OutOfRange) {
      return "port numbers run from 0 to " + std::to_string(kMaxPorts - 1) +
             " and monitor numbers from 0 to " + std::to_string(kMaxMonitors - 1);
    }
  }
  for (const SettingsKeyRow& row : kSettingsKeyRows) {
    if (MatchPattern(row.pattern, key, false, numbers) == MatchResult::Yes) {
      std::string known;
      std::size_t next = 0;
      for (std::size_t p = 0; p < row.pattern.size(); ++p) {
        if (row.pattern[p] == '%' && p + 1 < row.pattern.size()) {
          known += std::to_string(numbers[next++]);
          ++p;
        } else {
          known += row.pattern[p];
        }
      }
      return "key names are case-sensitive: did you mean " + known + "?";
    }
  }
  return {};
}

std::string DisplayPattern(std::string_view pattern) {
  std::string shown;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == '%' && p + 1 < pattern.size()) {
      shown += '<';
      shown += pattern[++p];
      shown += '>';
    } else {
      shown += pattern[p];
    }
  }
  return shown;
}

std::string DefaultForPeople(const SettingsKeyRow& row) {
  if (!row.defaultValue) return "none";
  if (row.kind == SettingsKind::Text) return "\"" + std::string(*row.defaultValue) + "\"";
  return std::string(*row.defaultValue);
}

std::string_view RuleForPeople(ValueRule rule) {
  switch (rule) {
    case ValueRule::Any:
      return "";
    case ValueRule::Call:
      return "an AX.25 call: 1 to 6 upper-case letters or digits, optionally -SSID with SSID 0 "
             "to 15 (N0CALL, N0CALL-9)";
    case ValueRule::Latitude:
      return "a latitude as ddmm.hhN or ddmm.hhS (4903.50N), at most 90 degrees, or 0.0";
    case ValueRule::Longitude:
      return "a longitude as dddmm.hhE or dddmm.hhW (07201.75W), at most 180 degrees, or 0.0";
    case ValueRule::LatitudeField:
      return "the Station page's latitude field as the page stores it (N049, the degree sign "
             "as the byte 0xB0, 03.50'); set LATITUDE<n> instead";
    case ValueRule::LongitudeField:
      return "the Station page's longitude field as the page stores it (W0072, the degree sign "
             "as the byte 0xB0, 01.75'); set LONGITUDE<n> instead";
  }
  return "";
}

std::string DescribeValues(const SettingsKeyRow& row) {
  std::string text(KindName(row.kind));
  if (row.kind == SettingsKind::Int && (row.range.min != INT_MIN || row.range.max != INT_MAX)) {
    text += " from " + std::to_string(row.range.min);
    text += row.range.max == INT_MAX ? " up" : " to " + std::to_string(row.range.max);
  }
  if (row.maxLength != 0) text += ", at most " + std::to_string(row.maxLength) + " characters";
  if (row.rule != ValueRule::Any) text += ", " + std::string(RuleForPeople(row.rule));
  return text + ", default " + DefaultForPeople(row);
}

std::string_view KindName(SettingsKind kind) {
  switch (kind) {
    case SettingsKind::Int:
      return "integer";
    case SettingsKind::Bool:
      return "boolean";
    case SettingsKind::Text:
      return "text";
    case SettingsKind::Binary:
      return "binary";
  }
  return "?";
}

}  // namespace kelvarin
