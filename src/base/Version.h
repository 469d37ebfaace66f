#pragma once

#include <string_view>

namespace kelvarin {

// The program's name as it appears in captions, the settings path and the
// APRS-IS login line.
inline constexpr std::string_view kAppName = "Kelvarin";
inline constexpr std::string_view kCompanyKey = "Brevasoft";

struct VersionNumbers {
  int major = 0;
  int minor = 0;
};

// Version text for --version, e.g. "Kelvarin 0.1".
std::string_view VersionText();

}  // namespace kelvarin
