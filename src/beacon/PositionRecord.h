#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/SettingsLimits.h"

namespace kelvarin {

// The first timed position report goes out before the first text beacon.
inline constexpr std::int32_t kFirstPositionCountdown = 10;

// Symbol table codes as they are stored (POSICONTABLE).
inline constexpr std::int32_t kPrimarySymbolTable = '/';
inline constexpr std::int32_t kAlternateSymbolTable = '\\';

// The four PHG digits (power, height, gain, directivity), 0 to 9 each.
struct PhgDigits {
  std::int32_t power = 0;
  std::int32_t height = 0;
  std::int32_t gain = 0;
  std::int32_t directivity = 0;
  bool operator==(const PhgDigits&) const = default;
};

// One port's position report: settings plus the running countdown.
struct PositionRecord {
  std::int32_t portIndex = 0;
  std::int32_t countdown = 0;     // seconds until the next timed report; never stored
  std::int32_t period = 30 * 60;  // seconds; 0 means no timed report
  std::string myCall = "NOCALL";
  std::string latitude = "0.0";   // report form, e.g. 4903.50N
  std::string longitude = "0.0";  // report form, e.g. 07201.75W
  std::string comment = "TQVtracker";
  std::string viaPath;  // empty or starting with '0': no via list
  std::string overlay;  // only its first character is sent, and only with the alternate table
  std::int32_t symbol = 12;
  std::int32_t symbolTable = 0;
  PhgDigits phg;
  bool phgEnabled = false;
};

}  // namespace kelvarin
