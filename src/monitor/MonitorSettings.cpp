#include "monitor/MonitorSettings.h"

#include "settings/Keys.h"

namespace kelvarin {

MonitorSettings LoadMonitorSettings(const SettingsStore& store) {
  MonitorSettings settings;
  settings.ownCall = keys::kGlobalMyCall().Read(store);
  settings.lineLimit = keys::kMonitorBufferLines().Read(store);
  // Colours are stored as the integer they are; the cast keeps the bits.
  settings.headColour = static_cast<std::uint32_t>(keys::kMonitorHeadColor().Read(store));
  settings.ownColour = static_cast<std::uint32_t>(keys::kMonitorMyColor().Read(store));
  settings.transmitColour = static_cast<std::uint32_t>(keys::kMonitorTxColor().Read(store));
  return settings;
}

}  // namespace kelvarin
