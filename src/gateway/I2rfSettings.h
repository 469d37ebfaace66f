#pragma once

#include <string>
#include <vector>

#include "base/SettingsStore.h"
#include "settings/SettingsLimits.h"

namespace kelvarin {

// A radio port that Internet packets are gated to, and the call it sends
// them under (its MYCALL).
struct I2rfPort {
  int port = 0;
  std::string call;
};

// What the Internet to RF gate is allowed to send. Flags are non-zero when on.
struct I2rfSettings {
  std::vector<std::string> filter;  // callsign prefixes, empty entries included
  int fixed = 0;
  int vehicle = 0;
  int weather = 0;
  int digi = 0;
  int ip = 0;
  int object = 0;
  int msg = 0;
  int dx = 0;  // shown on the page only; no packet is decided by it
  std::string viaPath = "WIDE2-2";
  // The enabled ports among the engine's, in port order.
  std::vector<I2rfPort> ports;
};

// Reads the settings as they are now, for the first `portCount` radio ports;
// called at start-up, when the engine's port list arrives and whenever the
// settings are reloaded (property sheet closed, SIGHUP). The gate never reads
// the store itself: a server line costs no settings look-up.
I2rfSettings LoadI2rfSettings(const SettingsStore& store, int portCount = 0);

// The enabled ports (I2RF_RP_n set) among the first `portCount`, with their calls.
std::vector<I2rfPort> LoadI2rfPorts(const SettingsStore& store, int portCount);

}  // namespace kelvarin
