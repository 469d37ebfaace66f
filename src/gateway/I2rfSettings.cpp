#include "gateway/I2rfSettings.h"

#include "settings/Keys.h"

namespace kelvarin {

namespace {

struct FlagKey {
  const BoolKey<0>& key;
  int I2rfSettings::*field;
};

constexpr FlagKey kFlagKeys[] = {
    {keys::kI2rfFixed, &I2rfSettings::fixed},     {keys::kI2rfVehicle, &I2rfSettings::vehicle},
    {keys::kI2rfWeather, &I2rfSettings::weather}, {keys::kI2rfDigi, &I2rfSettings::digi},
    {keys::kI2rfIp, &I2rfSettings::ip},           {keys::kI2rfObject, &I2rfSettings::object},
    {keys::kI2rfMsg, &I2rfSettings::msg},         {keys::kI2rfDx, &I2rfSettings::dx},
};

}  // namespace

std::vector<I2rfPort> LoadI2rfPorts(const SettingsStore& store, int portCount) {
  std::vector<I2rfPort> ports;
  for (int port = 0; port < portCount; ++port) {
    if (keys::kI2rfPort(port).Read(store)) ports.push_back({port, keys::kMyCall(port).Read(store)});
  }
  return ports;
}

I2rfSettings LoadI2rfSettings(const SettingsStore& store, int portCount) {
  I2rfSettings settings;
  const int count = keys::kI2rfFilterCount().ReadInRange(store);
  settings.filter.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) settings.filter.push_back(keys::kI2rfFilter(i).Read(store));
  for (const FlagKey& flag : kFlagKeys) settings.*flag.field = flag.key().ReadNumber(store);
  settings.viaPath = keys::kI2rfViaPath().Read(store);
  settings.ports = LoadI2rfPorts(store, portCount);
  return settings;
}

}  // namespace kelvarin
