#include <gtest/gtest.h>

#include <string>

#include "beacon/BeaconSettings.h"
#include "beacon/StationPosition.h"
#include "beacon/StationTypes.h"

namespace kelvarin {
namespace {

std::string Deg(const char* before, const char* after) {
  return std::string(before) + kDegreeSign + after;
}

// Latitude field text -> LATITUDE`n` and LATITUDET`n`.
TEST(StationPosition, LatitudeFieldToStoredForms) {
  struct Case {
    std::string field;
    const char* report;
    std::string stored;
  };
  const Case cases[] = {
      {Deg("N 49", "03.50'"), "4903.50N", Deg("N049", "03.50'")},
      {Deg("S 33", "51.57'"), "3351.57S", Deg("S033", "51.57'")},
      {Deg("N 05", "09.99'"), "0509.99N", Deg("N005", "09.99'")},
      // Zero is not negative: the south hemisphere is lost on a zero latitude.
      {Deg("S 00", "00.00'"), "0000.00N", Deg("N000", "00.00'")},
      // 60 minutes and more carry into the degrees.
      {Deg("N 49", "75.00'"), "5015.00N", Deg("N050", "15.00'")},
      {Deg("S 10", "60.00'"), "1100.00S", Deg("S011", "00.00'")},
      // Degrees beyond 90 are kept as typed.
      {Deg("N 99", "99.99'"), "10039.99N", Deg("N0100", "39.99'")},
      // The stored field form reads back the same way.
      {Deg("N049", "03.50'"), "4903.50N", Deg("N049", "03.50'")},
      // Blanked positions (prompts) and a field left empty read as 0.
      {Deg("N 4_", "__.50'"), "0400.00N", Deg("N004", "00.00'")},
      {"", "0000.00N", Deg("N000", "00.00'")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const double degrees = LatitudeFieldDegrees(c.field);
    EXPECT_EQ(LatitudeReportText(degrees), c.report);
    EXPECT_EQ(LatitudeFieldText(degrees), c.stored);
  }
}

TEST(StationPosition, LongitudeFieldToStoredForms) {
  struct Case {
    std::string field;
    const char* report;
    std::string stored;
  };
  const Case cases[] = {
      {Deg("W 072", "01.75'"), "07201.75W", Deg("W0072", "01.75'")},
      {Deg("E 151", "12.54'"), "15112.54E", Deg("E0151", "12.54'")},
      {Deg("E 000", "00.00'"), "00000.00E", Deg("E0000", "00.00'")},
      {Deg("W 000", "00.00'"), "00000.00E", Deg("E0000", "00.00'")},
      {Deg("W 179", "59.99'"), "17959.99W", Deg("W0179", "59.99'")},
      {Deg("W 009", "90.00'"), "01030.00W", Deg("W0010", "30.00'")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const double degrees = LongitudeFieldDegrees(c.field);
    EXPECT_EQ(LongitudeReportText(degrees), c.report);
    EXPECT_EQ(LongitudeFieldText(degrees), c.stored);
  }
}

TEST(StationPosition, SignedDegreesOfTheFields) {
  EXPECT_DOUBLE_EQ(LatitudeFieldDegrees(Deg("N 49", "03.50'")), 49 + 3.5 / 60);
  EXPECT_DOUBLE_EQ(LatitudeFieldDegrees(Deg("S 49", "03.50'")), -(49 + 3.5 / 60));
  EXPECT_DOUBLE_EQ(LongitudeFieldDegrees(Deg("W 072", "01.75'")), -(72 + 1.75 / 60));
  EXPECT_DOUBLE_EQ(LongitudeFieldDegrees(Deg("E 072", "01.75'")), 72 + 1.75 / 60);
}

TEST(StationPosition, ConvertsBothFieldsForThePage) {
  const auto texts = ConvertStationPosition(Deg("N 49", "03.50'"), Deg("W 072", "01.75'"));
  EXPECT_EQ(texts.latitude, "4903.50N");
  EXPECT_EQ(texts.latitudeField, Deg("N049", "03.50'"));
  EXPECT_EQ(texts.longitude, "07201.75W");
  EXPECT_EQ(texts.longitudeField, Deg("W0072", "01.75'"));
}

TEST(StationPosition, PhgCodeDigits) {
  EXPECT_EQ(ParsePhg("5130"), (PhgDigits{5, 1, 3, 0}));
  EXPECT_EQ(ParsePhg("98765"), (PhgDigits{9, 8, 7, 6}));
  EXPECT_EQ(ParsePhg(""), (PhgDigits{}));
  EXPECT_EQ(ParsePhg("5a-3"), (PhgDigits{5, 0, 0, 3}));
  EXPECT_EQ(ParsePhg("51"), (PhgDigits{5, 1, 0, 0}));
}

TEST(StationTypes, StoredSymbolAndTableFindTheirRow) {
  EXPECT_EQ(FindStationType('#', '/'), 0u);
  EXPECT_EQ(FindStationType('#', '\\'), 4u);
  EXPECT_EQ(FindStationType('i', '\\'), 6u);
  EXPECT_EQ(FindStationType(12, 0), std::nullopt);
  EXPECT_EQ(FindStationType('i', '/'), std::nullopt);
}

}  // namespace
}  // namespace kelvarin
