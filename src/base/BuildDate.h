#pragma once

#include <string>
#include <string_view>

#include "base/Version.h"

namespace kelvarin {

// The version numbers shown in the about box, the splash and the tray icon
// come from the build date as the compiler writes it ("May 31 2006", the day
// padded with a blank below 10): major is the year, minor is month * 100 +
// day (531 for May 31). A date that cannot be read gives 0.0.
VersionNumbers VersionFromBuildDate(std::string_view buildDate);

// The build date again, as the splash window prints it: "31May2006", from
// the year in major and month and day in minor. Empty when minor holds no
// valid month.
std::string SplashDateText(VersionNumbers version);

// This binary's own build date, as the compiler wrote it.
std::string_view ProgramBuildDate();

}  // namespace kelvarin
