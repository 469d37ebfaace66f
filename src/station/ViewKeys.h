#pragma once

#include <cstddef>
#include <string>

#include "base/SettingsStore.h"
#include "station/HeardList.h"

namespace kelvarin {

// The operator's view settings, read at start-up and at every reload.
struct ViewSettings {
  std::size_t heardCapacity = kDefaultHeardCapacity;
  int statsEveryMinutes = 60;
  std::string trafficLog;  // empty: none
};

ViewSettings LoadViewSettings(const SettingsStore& store);

}  // namespace kelvarin
