#pragma once

#include <string>
#include <string_view>

#include "base/SettingsStore.h"
#include "beacon/BeaconRecord.h"
#include "beacon/PositionRecord.h"

namespace kelvarin {

// Reads the beacon settings of `port` into `record`. The countdown is only
// started (at 20) when it is 0 and the period is nonzero, so a reload never
// restarts a running interval. A negative BTIME, which only a hand-edited
// file can hold, disables the timed beacon.
void LoadBeaconSettings(BeaconRecord& record, const SettingsStore& store, int port);

// The same for the position report, with 10 as the first countdown.
void LoadPositionSettings(PositionRecord& record, const SettingsStore& store, int port);

// The PHG digits of a PHG`n` text: its first four characters, each a missing
// or non-digit character giving 0.
PhgDigits ParsePhg(std::string_view text);

}  // namespace kelvarin
