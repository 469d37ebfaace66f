#include "httpstatus/HttpStatusSettings.h"

#include "settings/Keys.h"

namespace kelvarin {

HttpStatusSettings LoadHttpStatusSettings(const SettingsStore& store) {
  HttpStatusSettings settings;
  // A port out of range keeps the server off rather than opening another.
  const int port = keys::kHttpPort().Read(store);
  settings.port = port >= 1 && port <= 65535 ? port : 0;
  const std::string bind = keys::kHttpBind().Read(store);
  if (!bind.empty()) settings.bind = bind;
  return settings;
}

bool IsLoopbackBind(const std::string& bind) {
  return bind == "localhost" || bind == "::1" || bind.starts_with("127.");
}

}  // namespace kelvarin
