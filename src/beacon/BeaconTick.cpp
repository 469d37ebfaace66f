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

void TickTextBeacon(BeaconRecord& record, const SettingsStore& store, EngineSender* sender) {
  if (CountDown(record.countdown, record.period)) SendTextBeacon(record, store, sender);
}

void TickPositionReport(PositionRecord& record, const SettingsStore& store, EngineSender* sender) {
  if (CountDown(record.countdown, record.period)) SendPositionReport(record, store, sender);
}

void TickPortBeacons(BeaconRecord& beacon, PositionRecord& position, const SettingsStore& store,
                     EngineSender* sender) {
  TickTextBeacon(beacon, store, sender);
  TickPositionReport(position, store, sender);
}

void SendPortBeaconsNow(const BeaconRecord& beacon, const PositionRecord& position,
                        const SettingsStore& store, EngineSender* sender) {
  SendTextBeacon(beacon, store, sender);
  SendPositionReport(position, store, sender);
}

}  // namespace kelvarin
