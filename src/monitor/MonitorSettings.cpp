#include "monitor/MonitorSettings.h"

namespace kelvarin {

MonitorSettings LoadMonitorSettings(const SettingsStore& store) {
  const MonitorSettings defaults;
  MonitorSettings settings;
  settings.ownCall = store.GetProfileString(kSettingsSection, "MYCALL", defaults.ownCall);
  if (settings.ownCall.size() > kMonitorOwnCallLimit) settings.ownCall.resize(kMonitorOwnCallLimit);
  settings.lineLimit =
      store.GetProfileInt(kSettingsSection, "MONITORBUFFERLINES", defaults.lineLimit);
  // Colours are stored as the integer they are; the cast keeps the bits.
  auto colour = [&](std::string_view key, std::uint32_t def) {
    return static_cast<std::uint32_t>(
        store.GetProfileInt(kSettingsSection, key, static_cast<int>(def)));
  };
  settings.headColour = colour("MONITORHEADCOLOR", defaults.headColour);
  settings.ownColour = colour("MONITORMYCOLOR", defaults.ownColour);
  settings.transmitColour = colour("MONITORTXCOLOR", defaults.transmitColour);
  return settings;
}

}  // namespace kelvarin
