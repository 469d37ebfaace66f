#pragma once

#include <string>

#include "base/SettingsStore.h"

namespace kelvarin {

// Where the status server listens. Port 0 (the default) keeps it off.
struct HttpStatusSettings {
  int port = 0;
  std::string bind = "127.0.0.1";
};

HttpStatusSettings LoadHttpStatusSettings(const SettingsStore& store);

// True for an address only this machine can reach (127.0.0.0/8, ::1,
// "localhost"); anything else shows the station's traffic to the network.
bool IsLoopbackBind(const std::string& bind);

}  // namespace kelvarin
