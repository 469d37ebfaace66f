#pragma once

#include <string>
#include <vector>

#include "base/SettingsStore.h"

namespace kelvarin {

inline constexpr std::string_view kDefaultI2rfViaPath = "WIDE2-2";
// A hand-edited I2RF_FILTER count beyond this is read as this many entries,
// so a stray number cannot make loading read the store for ever.
inline constexpr int kMaxI2rfFilterEntries = 1000;

// What the Internet to RF gate is allowed to send. Flags are non-zero when on.
struct I2rfSettings {
  std::vector<std::string> filter;  // callsign prefixes, empty entries included
  int fixed = 0;
  int vehicle = 0;
  int weather = 0;
  int digi = 0;
  int ip = 0;
  int object = 0;
  int msg = 0;
  int dx = 0;  // shown on the page only; no packet is decided by it
  std::string viaPath{kDefaultI2rfViaPath};
};

// Reads the settings as they are now; called at start-up and whenever the
// property sheet closes.
I2rfSettings LoadI2rfSettings(const SettingsStore& store);

}  // namespace kelvarin
