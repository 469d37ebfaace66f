#pragma once

#include <optional>

#include "base/EngineSender.h"
#include "base/SettingsStore.h"
#include "beacon/BeaconOutcome.h"
#include "beacon/BeaconRecord.h"
#include "beacon/PositionRecord.h"

namespace kelvarin {

// What one port's beacons did in one second, or on request: nothing when
// the beacon was not due.
struct BeaconTickResult {
  std::optional<BeaconOutcome> text;
  std::optional<BeaconOutcome> position;
};

// One second of a port's text-beacon countdown: with a nonzero period it
// counts down and, on reaching 0, reloads the period and sends the beacon.
// With period 0 the countdown stays frozen where it is.
std::optional<BeaconOutcome> TickTextBeacon(BeaconRecord& record, const SettingsStore& store,
                                            EngineSender* sender);

// The same for the position report.
std::optional<BeaconOutcome> TickPositionReport(PositionRecord& record, const SettingsStore& store,
                                                EngineSender* sender);

// The beacon part of a port's one-second tick, after duplicate aging: the
// text beacon first, then the position report.
BeaconTickResult TickPortBeacons(BeaconRecord& beacon, PositionRecord& position,
                                 const SettingsStore& store, EngineSender* sender);

// "Send Beacon" for one port: the text beacon then the position report, now,
// whatever the periods; the countdowns are left as they are.
BeaconTickResult SendPortBeaconsNow(const BeaconRecord& beacon, const PositionRecord& position,
                                    const SettingsStore& store, EngineSender* sender);

// "Send Beacon" for every port record in port order. `ports` is any range of
// records that hold a `beacon` and a `position`.
template <typename PortRange>
void SendBeaconsNow(const PortRange& ports, const SettingsStore& store, EngineSender* sender) {
  for (const auto& port : ports) SendPortBeaconsNow(port.beacon, port.position, store, sender);
}

}  // namespace kelvarin
