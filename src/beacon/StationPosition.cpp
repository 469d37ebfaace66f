#include "beacon/StationPosition.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kelvarin {
namespace {

constexpr std::size_t kDegreesAt = 2;
constexpr std::size_t kLatitudeMinutesAt = 5;
constexpr std::size_t kLongitudeMinutesAt = 6;
constexpr long long kHundredthsPerDegree = 60LL * 100;

std::string_view From(std::string_view text, std::size_t at) {
  if (at >= text.size()) return {};
  text.remove_prefix(at);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// The number at the start of `text`, as the C library reads it, 0 when none.
double LeadingNumber(std::string_view text) {
  double value = 0;
  const auto [ptr, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return ec == std::errc() ? value : 0;
}

int LeadingInt(std::string_view text) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() ? value : 0;
}

double FieldDegrees(std::string_view field, std::size_t minutesAt, char negative) {
  const double degrees =
      LeadingInt(From(field, kDegreesAt)) + LeadingNumber(From(field, minutesAt)) / 60.0;
  return !field.empty() && field.front() == negative ? -degrees : degrees;
}

struct Split {
  char hemisphere;
  long long degrees;
  int minutes;
  int hundredths;
};

// Whole degrees and minutes of |value|, counted in hundredths of a minute so
// that rounding can never leave "60.00" minutes behind.
Split SplitDegrees(double value, char positive, char negative) {
  const long long total = std::llround(std::fabs(value) * kHundredthsPerDegree);
  const long long rest = total % kHundredthsPerDegree;
  return {value < 0 ? negative : positive, total / kHundredthsPerDegree,
          static_cast<int>(rest / 100), static_cast<int>(rest % 100)};
}

std::string ReportText(double value, int degreeDigits, char positive, char negative) {
  const Split s = SplitDegrees(value, positive, negative);
  char text[48];
  std::snprintf(text, sizeof text, "%0*lld%02d.%02d%c", degreeDigits, s.degrees, s.minutes,
                s.hundredths, s.hemisphere);
  return text;
}

std::string FieldText(double value, int degreeDigits, char positive, char negative) {
  const Split s = SplitDegrees(value, positive, negative);
  char text[48];
  // The blank between hemisphere and degrees is stored as 0, as every other blank.
  std::snprintf(text, sizeof text, "%c0%0*lld%c%02d.%02d'", s.hemisphere, degreeDigits, s.degrees,
                kDegreeSign, s.minutes, s.hundredths);
  return text;
}

}  // namespace

double LatitudeFieldDegrees(std::string_view field) {
  return FieldDegrees(field, kLatitudeMinutesAt, 'S');
}

double LongitudeFieldDegrees(std::string_view field) {
  return FieldDegrees(field, kLongitudeMinutesAt, 'W');
}

std::string LatitudeReportText(double degrees) { return ReportText(degrees, 2, 'N', 'S'); }
std::string LongitudeReportText(double degrees) { return ReportText(degrees, 3, 'E', 'W'); }
std::string LatitudeFieldText(double degrees) { return FieldText(degrees, 2, 'N', 'S'); }
std::string LongitudeFieldText(double degrees) { return FieldText(degrees, 3, 'E', 'W'); }

StationPositionTexts ConvertStationPosition(std::string_view latitudeField,
                                            std::string_view longitudeField) {
  const double latitude = LatitudeFieldDegrees(latitudeField);
  const double longitude = LongitudeFieldDegrees(longitudeField);
  return {LatitudeReportText(latitude), LatitudeFieldText(latitude), LongitudeReportText(longitude),
          LongitudeFieldText(longitude)};
}

}  // namespace kelvarin
