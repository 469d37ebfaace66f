#pragma once

#include <string>

#include "base/OperatorSink.h"

namespace kelvarin {

// `value` in decimal, with leading zeros to `width` digits (a negative value
// is written as 0): the fields of dates and clock times.
void AppendZeroPadded(std::string& out, int value, int width);

// "22:00:39.123" (local time).
void AppendClockTime(std::string& out, const TimeOfDay& time);

// The headless console's line for a verdict, ending in a line feed:
//   22:00:39.123<TAB>Port1 drop duplicate N0ABC>APRS,WIDE2-2:>hello
// and for an event:
//   22:00:39.123<TAB>event engine_lost connection to the packet engine lost: ...
// The text is already escaped by the station; a line is always one line.
std::string FormatVerdictLine(const Verdict& verdict);
std::string FormatEventLine(const StationEvent& event);

}  // namespace kelvarin
