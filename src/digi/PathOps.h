#pragma once

#include <string_view>

#include "packet/FrameRecord.h"

namespace kelvarin {

// Rewrites of a decoded frame's digipeater path. Each works on `raw` and
// keeps `path` in step with it (texts as they decode from the new bytes), so
// via d is path[d] and raw bytes ViaOffset(d)..+6 before and after. Each
// returns false and changes nothing when the frame has no via, d is not a
// via of the frame, or the result would not fit into the frame buffer.

// Sets the has-been-repeated bit of via d.
bool MarkViaRepeated(FrameRecord& frame, int d);

// Writes `call` into via d with H set; the end bit stays.
bool SubstituteVia(FrameRecord& frame, int d, std::string_view call);

// Via d's call before its "-", with "-ssid" when ssid is not 0; H clear.
bool SetViaSsid(FrameRecord& frame, int d, int ssid);

// Writes `text` into via d with H clear; the end bit stays.
bool ReplaceVia(FrameRecord& frame, int d, std::string_view text);

// Puts `call` in front of via d (H set, end bit clear); the frame grows by 7.
bool InsertVia(FrameRecord& frame, int d, std::string_view call);

// True when a call can still be inserted: fewer than 8 vias and room for
// another address below the frame capacity.
bool CanInsertVia(const FrameRecord& frame);

// Takes via d out of the path; the frame shrinks by 7. When d was the last
// via, the address before it becomes the last.
bool RemoveVia(FrameRecord& frame, int d);

// Makes the path exactly `count` vias long: `filler` is inserted in front
// while it is shorter, vias from `count` on are cut off while it is longer.
bool SetViaCount(FrameRecord& frame, int count, std::string_view filler);

// Hops the whole path asks for, repeated vias included: WIDEn-N and
// TRACEn-N count n (7 when the character after WIDE or TRACE is no digit),
// anything else counts 1.
int PathHopCount(const FrameRecord& frame);

// n of a "WIDEn..." or "TRACEn..." text: the digit after the prefix, 7 when
// that character is no digit, and -1 when there is no character after it.
int HopDigit(std::string_view text, std::string_view prefix);

}  // namespace kelvarin
