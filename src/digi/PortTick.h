#pragma once

#include "base/EngineSender.h"
#include "base/SettingsStore.h"
#include "beacon/BeaconTick.h"
#include "digi/PortRecord.h"

namespace kelvarin {

// Everything a port does once a second, run for every port record in port
// order by the station's one-second tick: the duplicate table is aged first,
// the rate-limit buckets gain a second's frames, then the text-beacon and position-report
// countdowns run and send what is due through `sender` (nothing is sent while it is null). The
// result says what was due and what became of it.
BeaconTickResult PortSecondTick(PortRecord& port, const SettingsStore& store, EngineSender* sender);

}  // namespace kelvarin
