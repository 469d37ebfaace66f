#include "digi/PortTick.h"

#include "beacon/BeaconTick.h"
#include "digi/DupeTable.h"

namespace kelvarin {

void PortSecondTick(PortRecord& port, const SettingsStore& store, EngineSender* sender) {
  AgeDuplicates(port);
  TickPortBeacons(port.beacon, port.position, store, sender);
}

}  // namespace kelvarin
