#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/SettingsStore.h"
#include "settings/SettingsLimits.h"

namespace kelvarin {

// What a monitor pane reads from the settings when it is created; it never
// reads them again. Colours are in the stored form 0x00BBGGRR.
struct MonitorSettings {
  std::string ownCall = "NOCALL";
  int lineLimit = 1000;
  std::uint32_t headColour = 0xFF0000;
  std::uint32_t ownColour = 0x808000;
  std::uint32_t transmitColour = 0x0000FF;
};

MonitorSettings LoadMonitorSettings(const SettingsStore& store);

}  // namespace kelvarin
