#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/EngineSender.h"
#include "base/SettingsStore.h"
#include "beacon/BeaconOutcome.h"
#include "beacon/BeaconRecord.h"
#include "beacon/PositionRecord.h"

namespace kelvarin {

// Destination call of every beacon and position report, read at each send so
// that an edited TOCALL takes effect without a reload.
std::string ReadToCall(const SettingsStore& store);

// The via list to send with: a path that is empty or starts with the
// character 0 (the page's way of saying "none") gives no via list.
std::string_view EffectiveViaPath(std::string_view viaPath);

// Information fields, exactly as they go on the air.
std::string TextBeaconInfo(const BeaconRecord& record);
std::string PositionReportInfo(const PositionRecord& record);
// The character between latitude and longitude: the overlay with the
// alternate table ("\" when there is none), "/" otherwise.
char PositionTableCharacter(const PositionRecord& record);

// False while the stored latitude and longitude are both absent or zero (no
// digit other than 0 in either): a report would put the station at 0 N 0 E,
// in the sea off Africa, for every map to show.
bool HasPosition(const PositionRecord& record);

// Send one beacon or report now on the record's port, from its station call.
// Without an engine connection (`sender` null) nothing is sent; neither is
// anything under a call that IsTransmitCall refuses, nor a position report
// without a position.
BeaconOutcome SendTextBeacon(const BeaconRecord& record, const SettingsStore& store,
                             EngineSender* sender);
BeaconOutcome SendPositionReport(const PositionRecord& record, const SettingsStore& store,
                                 EngineSender* sender);

}  // namespace kelvarin
