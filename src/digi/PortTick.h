#pragma once

#include "base/SettingsStore.h"
#include "digi/PortRecord.h"
#include "base/EngineSender.h"

namespace kelvarin {

// Everything a port does once a second, run for every port record in port
// order by the station's one-second tick: the duplicate table is aged first,
// then the text-beacon and position-report countdowns run and send what is
// due through `sender` (nothing is sent while it is null).
void PortSecondTick(PortRecord& port, const SettingsStore& store, EngineSender* sender);

}  // namespace kelvarin
