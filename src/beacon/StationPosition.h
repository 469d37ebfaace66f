#pragma once

#include <string>
#include <string_view>

namespace kelvarin {

// The degree sign in the program's single-byte texts.
inline constexpr char kDegreeSign = '\xB0';

// The Station page's latitude field ("N 49°03.50'") and longitude field
// ("W 072°01.75'") as signed degrees: south and west are negative. Degrees
// are read from the third character, minutes from the sixth (latitude) or
// seventh (longitude); a position that is blank, a prompt or missing reads
// as 0. Nothing is range-checked: the operator's value is kept as typed.
double LatitudeFieldDegrees(std::string_view field);
double LongitudeFieldDegrees(std::string_view field);

// Report forms stored as LATITUDE`n` / LONGITUDE`n`: "4903.50N", "07201.75W".
// Minutes are rounded to hundredths first, so 60 minutes always carry into
// the degrees; zero (also "S 00°00.00'") is north or east.
std::string LatitudeReportText(double degrees);
std::string LongitudeReportText(double degrees);

// Field forms stored as LATITUDET`n` / LONGITUDET`n` with every blank made 0:
// "N049°03.50'", "W0072°01.75'".
std::string LatitudeFieldText(double degrees);
std::string LongitudeFieldText(double degrees);

// Everything the page stores for one confirmed pair of fields.
struct StationPositionTexts {
  std::string latitude;        // LATITUDE`n` (and POSLATITUDE`n`)
  std::string latitudeField;   // LATITUDET`n`
  std::string longitude;       // LONGITUDE`n` (and POSLONGITUDE`n`)
  std::string longitudeField;  // LONGITUDET`n`
};
StationPositionTexts ConvertStationPosition(std::string_view latitudeField,
                                            std::string_view longitudeField);

}  // namespace kelvarin
