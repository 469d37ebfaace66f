#include "station/ViewKeys.h"

#include "settings/Keys.h"

namespace kelvarin {

ViewSettings LoadViewSettings(const SettingsStore& store) {
  ViewSettings settings;
  settings.heardCapacity = static_cast<std::size_t>(keys::kHeardMax().ReadInRange(store));
  settings.statsEveryMinutes = keys::kStatsEvery().ReadInRange(store);
  settings.trafficLog = keys::kTrafficLog().Read(store);
  return settings;
}

}  // namespace kelvarin
