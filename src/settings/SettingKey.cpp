#include "settings/SettingKey.h"

#include <charconv>

#include "packet/Callsign.h"
#include "settings/MemorySettingsStore.h"

namespace kelvarin {

namespace key_detail {

std::string FormatKeyName(std::string_view pattern, std::span<const int> numbers) {
  std::string name;
  name.reserve(pattern.size() + 4);
  std::size_t next = 0;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == '%' && p + 1 < pattern.size()) {
      name += std::to_string(numbers[next++]);
      ++p;
    } else {
      name += pattern[p];
    }
  }
  return name;
}

int DefaultInt(const SettingsKeyRow& row) {
  return row.defaultValue ? ParseStoredInt(*row.defaultValue, 0) : 0;
}

}  // namespace key_detail

namespace {

constexpr char kDegree = '\xB0';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `count` digits from `at`, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t count, bool blanksAreZero = false) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (blanksAreZero && text[i] == ' ') {
      value *= 10;
    } else if (IsDigit(text[i])) {
      value = value * 10 + (text[i] - '0');
    } else {
      return -1;
    }
  }
  return value;
}

// Degrees up to `maxDegrees`, whole minutes below 60, and nothing past the
// largest value itself (90°00.00' is a position, 90°00.01' is not).
bool InRange(int degrees, int minutes, int hundredths, int maxDegrees) {
  if (degrees < 0 || minutes < 0 || hundredths < 0) return false;
  if (minutes >= 60) return false;
  return degrees < maxDegrees || (degrees == maxDegrees && minutes == 0 && hundredths == 0);
}

// "4903.50N" (latitude, 2 degree digits) or "07201.75W" (longitude, 3).
bool IsReportForm(std::string_view text, std::size_t degreeDigits, std::string_view hemispheres,
                  int maxDegrees) {
  if (text == "0.0") return true;  // what a port holds before a position is set
  if (text.size() != degreeDigits + 6) return false;
  const std::size_t m = degreeDigits;
  if (text[m + 2] != '.' || hemispheres.find(text.back()) == std::string_view::npos) return false;
  return InRange(Digits(text, 0, degreeDigits), Digits(text, m, 2), Digits(text, m + 3, 2),
                 maxDegrees);
}

// The Station page's field: hemisphere, blank or 0, degrees (blanks read
// as 0), the degree sign, minutes "MM.mm" and "'", as the page stores it.
bool IsFieldForm(std::string_view text, std::size_t degreeDigits, std::string_view hemispheres,
                 int maxDegrees) {
  const std::size_t degreeAt = 2;
  const std::size_t signAt = degreeAt + degreeDigits;
  if (text.size() != signAt + 7) return false;
  if (hemispheres.find(text[0]) == std::string_view::npos) return false;
  if (text[1] != ' ' && text[1] != '0') return false;
  if (text[signAt] != kDegree || text[signAt + 3] != '.' || text.back() != '\'') return false;
  return InRange(Digits(text, degreeAt, degreeDigits, true), Digits(text, signAt + 1, 2, true),
                 Digits(text, signAt + 4, 2, true), maxDegrees);
}

bool FollowsRule(ValueRule rule, std::string_view text) {
  switch (rule) {
    case ValueRule::Any:
      return true;
    case ValueRule::Call:
      return IsValidAx25Call(text);
    case ValueRule::Latitude:
      return IsReportForm(text, 2, "NS", 90);
    case ValueRule::Longitude:
      return IsReportForm(text, 3, "EW", 180);
    case ValueRule::LatitudeField:
      return IsFieldForm(text, 2, "NS", 90);
    case ValueRule::LongitudeField:
      return IsFieldForm(text, 3, "EW", 180);
  }
  return false;
}

}  // namespace

std::optional<std::string> CheckSettingText(const SettingsKeyRow& row, std::string_view text) {
  if (row.maxLength != 0 && text.size() > row.maxLength) {
    return "the text is " + std::to_string(text.size()) + " characters long; at most " +
           std::to_string(row.maxLength) + " are used";
  }
  if (!FollowsRule(row.rule, text)) {
    return "\"" + std::string(text) + "\" is not " + std::string(RuleForPeople(row.rule));
  }
  return std::nullopt;
}

std::optional<std::string> CheckSettingInt(const SettingsKeyRow& row, int value) {
  if (value < row.range.min || value > row.range.max) {
    std::string allowed = row.range.max == INT_MAX ? std::to_string(row.range.min) + " or more"
                                                   : std::to_string(row.range.min) + " to " +
                                                         std::to_string(row.range.max);
    return std::to_string(value) + " is out of range: " + allowed;
  }
  return std::nullopt;
}

int IntSetting::Read(const SettingsStore& store) const {
  return store.GetProfileInt(kSettingsSection, name_, key_detail::DefaultInt(*row_));
}

int IntSetting::ReadInRange(const SettingsStore& store) const {
  return std::clamp(Read(store), row_->range.min, row_->range.max);
}

int IntSetting::ReadOr(const SettingsStore& store, int fallback) const {
  return store.GetProfileInt(kSettingsSection, name_, fallback);
}

bool IntSetting::Write(SettingsStore& store, int value) const {
  return store.WriteProfileInt(kSettingsSection, name_, value);
}

bool BoolSetting::Read(const SettingsStore& store) const { return ReadNumber(store) != 0; }

int BoolSetting::ReadNumber(const SettingsStore& store) const {
  return store.GetProfileInt(kSettingsSection, name_, key_detail::DefaultInt(*row_));
}

bool BoolSetting::Write(SettingsStore& store, bool on) const {
  return store.WriteProfileInt(kSettingsSection, name_, on ? 1 : 0);
}

std::string TextSetting::Read(const SettingsStore& store) const {
  std::string text =
      store.GetProfileString(kSettingsSection, name_, row_->defaultValue.value_or(""));
  if (row_->maxLength != 0 && text.size() > row_->maxLength) text.resize(row_->maxLength);
  return text;
}

std::string TextSetting::ReadOr(const SettingsStore& store, std::string_view fallback) const {
  std::string text = store.GetProfileString(kSettingsSection, name_, fallback);
  if (row_->maxLength != 0 && text.size() > row_->maxLength) text.resize(row_->maxLength);
  return text;
}

bool TextSetting::Write(SettingsStore& store, std::string_view text) const {
  return store.WriteProfileString(kSettingsSection, name_, text);
}

std::optional<std::vector<std::uint8_t>> BinarySetting::Read(const SettingsStore& store) const {
  return store.GetProfileBinary(kSettingsSection, name_);
}

bool BinarySetting::Write(SettingsStore& store, std::span<const std::uint8_t> bytes) const {
  return store.WriteProfileBinary(kSettingsSection, name_, bytes);
}

}  // namespace kelvarin
