#pragma once

#include "digi/PortRecord.h"

namespace kelvarin {

// Everything a port does once a second, run for every port record in port
// order by the station's one-second tick: the duplicate table is aged first.
void PortSecondTick(PortRecord& port);

}  // namespace kelvarin
