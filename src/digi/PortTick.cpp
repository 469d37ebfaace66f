#include "digi/PortTick.h"

#include "beacon/BeaconTick.h"
#include "digi/DupeTable.h"
#include "digi/RateLimiter.h"

namespace kelvarin {

BeaconTickResult PortSecondTick(PortRecord& port, const SettingsStore& store,
                                EngineSender* sender) {
  AgeDuplicates(port);
  RefillRateTokens(port.rateLimiter, port.options);
  return TickPortBeacons(port.beacon, port.position, store, sender);
}

}  // namespace kelvarin
