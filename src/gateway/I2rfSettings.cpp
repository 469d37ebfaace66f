#include "gateway/I2rfSettings.h"

#include <algorithm>

namespace kelvarin {

namespace {

struct FlagKey {
  std::string_view key;
  int I2rfSettings::*field;
};

constexpr FlagKey kFlagKeys[] = {
    {"I2RF_FIXED", &I2rfSettings::fixed},     {"I2RF_VEHICLE", &I2rfSettings::vehicle},
    {"I2RF_WEATHER", &I2rfSettings::weather}, {"I2RF_DIGI", &I2rfSettings::digi},
    {"I2RF_IP", &I2rfSettings::ip},           {"I2RF_OBJECT", &I2rfSettings::object},
    {"I2RF_MSG", &I2rfSettings::msg},         {"I2RF_DX", &I2rfSettings::dx},
};

}  // namespace

I2rfSettings LoadI2rfSettings(const SettingsStore& store) {
  I2rfSettings settings;
  int count =
      std::clamp(store.GetProfileInt(kSettingsSection, "I2RF_FILTER", 0), 0, kMaxI2rfFilterEntries);
  settings.filter.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::string key = "I2RF_FILTER-" + std::to_string(i);
    settings.filter.push_back(store.GetProfileString(kSettingsSection, key, ""));
  }
  for (const FlagKey& flag : kFlagKeys) {
    settings.*flag.field = store.GetProfileInt(kSettingsSection, flag.key, 0);
  }
  settings.viaPath = store.GetProfileString(kSettingsSection, "I2RF_VIAPATH", kDefaultI2rfViaPath);
  return settings;
}

}  // namespace kelvarin
