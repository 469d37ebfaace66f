#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/OperatorSink.h"
#include "packet/FrameRecord.h"

namespace kelvarin {

// The calendar day of a traffic log line, in local time.
struct LocalDate {
  int year = 1970;
  int month = 1;
  int day = 1;
};

// One traffic log line, ending in a line feed: the local date and time to
// the millisecond, then where, what and why, then the frame or line:
//   2026-12-13 22:00:39.123 Port1 rx - N0ABC>APRS,WIDE2-2:>hello
//   2026-12-13 22:00:39.124 Port1 drop duplicate N0ABC>APRS,WIDE2-2:>hello
//   2026-12-13 22:00:40.002 Station event engine_lost connection ... lost
// Every line has these six fields, "-" standing for a missing reason, so
// that a script can cut it at the first five blanks. The text is already
// escaped; an empty `where` or `reason` is written as "-" too.
std::string FormatTrafficLine(const LocalDate& date, const Verdict& verdict);
std::string FormatTrafficEventLine(const LocalDate& date, const StationEvent& event);

// The TNC2 text of a frame we hand to the packet engine, from the unit as it
// is sent: a raw frame ('K') decoded into `scratch`, a UI frame by its parts
// ('M', 'V'). False for the requests and for a unit that does not decode;
// `port` is the unit's port.
bool AppendSentUnitTnc2(std::string& out, std::span<const std::uint8_t> unit, FrameRecord& scratch,
                        int& port);

}  // namespace kelvarin
