#include "beacon/BeaconTick.h"

#include "beacon/BeaconSend.h"

namespace kelvarin {
namespace {

// True when the countdown ran out this second; it is then already reloaded,
// so a send the engine drops still waits a whole period for the next one.
bool CountDown(std::int32_t& countdown, std::int32_t period) {
  if (period == 0) return false;
  if (--countdown > 0) return false;
  countdown = period;
  return true;
}

}  // namespace

std::optional<BeaconOutcome> TickTextBeacon(BeaconRecord& record, const SettingsStore& store,
                                            EngineSender* sender) {
  if (!CountDown(record.countdown, record.period)) return std::nullopt;
  return SendTextBeacon(record, store, sender);
}

std::optional<BeaconOutcome> TickPositionReport(PositionRecord& record, const SettingsStore& store,
                                                EngineSender* sender) {
  if (!CountDown(record.countdown, record.period)) return std::nullopt;
  return SendPositionReport(record, store, sender);
}

BeaconTickResult TickPortBeacons(BeaconRecord& beacon, PositionRecord& position,
                                 const SettingsStore& store, EngineSender* sender) {
  BeaconTickResult result;
  result.text = TickTextBeacon(beacon, store, sender);
  result.position = TickPositionReport(position, store, sender);
  return result;
}

BeaconTickResult SendPortBeaconsNow(const BeaconRecord& beacon, const PositionRecord& position,
                                    const SettingsStore& store, EngineSender* sender) {
  BeaconTickResult result;
  result.text = SendTextBeacon(beacon, store, sender);
  result.position = SendPositionReport(position, store, sender);
  return result;
}

}  // namespace kelvarin
