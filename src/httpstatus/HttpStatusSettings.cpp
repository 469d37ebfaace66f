#include "httpstatus/HttpStatusSettings.h"

#include "settings/Keys.h"

namespace kelvarin {

HttpStatusSettings LoadHttpStatusSettings(const SettingsStore& store) {
  HttpStatusSettings settings;
  settings.port = keys::kHttpPort().ReadInRange(store);
  const std::string bind = keys::kHttpBind().Read(store);
  if (!bind.empty()) settings.bind = bind;
  return settings;
}

bool IsLoopbackBind(const std::string& bind) {
  return bind == "localhost" || bind == "::1" || bind.starts_with("127.");
}

}  // namespace kelvarin
