#include <gtest/gtest.h>

#include "base/BuildDate.h"

namespace kelvarin {
namespace {

// The compiler's date text in, the two version numbers out.
TEST(BuildDate, VersionNumbersFromCompilerDate) {
  struct Row {
    const char* date;
    int major;
    int minor;
  };
  const Row rows[] = {
      {"May 31 2006", 2006, 531},
      {"Dec  5 2006", 2006, 1205},  // day padded with a blank
      {"Jan  1 2025", 2025, 101},
      {"Foo 12 2006", 0, 0},  // not a month
      {"May 2006", 0, 0},     // day missing
      {"", 0, 0},
  };
  for (const Row& row : rows) {
    const VersionNumbers v = VersionFromBuildDate(row.date);
    EXPECT_EQ(v.major, row.major) << row.date;
    EXPECT_EQ(v.minor, row.minor) << row.date;
  }
}

TEST(BuildDate, SplashDateGivesDayMonthYearBack) {
  EXPECT_EQ(SplashDateText({2006, 531}), "31May2006");
  EXPECT_EQ(SplashDateText({2006, 1205}), "05Dec2006");
  EXPECT_EQ(SplashDateText({0, 0}), "");
  EXPECT_EQ(SplashDateText({2006, 1305}), "");
}

TEST(BuildDate, ThisProgramsDateIsReadable) {
  EXPECT_GT(VersionFromBuildDate(ProgramBuildDate()).major, 2000);
}

}  // namespace
}  // namespace kelvarin
