#pragma once

// Frames in the simulator are written as TNC2 text ("N0CALL-9>APRS,WIDE2-2:>hello"),
// the form operators read in logs and scripts. This file converts between that
// text, the raw frame of a 'K' unit and the monitor text of 'U'/'T' units.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packet/FrameRecord.h"

namespace kelvarin::sim {

// AX.25 carries at most eight digipeater addresses; scripts are held to that.
inline constexpr std::size_t kMaxVias = 8;

struct Tnc2Frame {
  std::string source;
  std::string destination;
  std::vector<PathElement> path;
  std::string info;  // any bytes, 0x80 and above included
};

// Parses "SRC>DST[,VIA[*]...]:INFO". Calls are 1-6 letters or digits with an
// optional "-SSID" (0-15); the information field is everything after the first
// ':' (a trailing CR or LF is not part of it). On failure returns nothing and,
// when `error` is given, says why.
std::optional<Tnc2Frame> ParseTnc2(std::string_view text, std::string* error = nullptr);
std::string FormatTnc2(const Tnc2Frame& frame);

// The raw frame of a 'K' unit: leading byte 0, the address field with the
// end mark on the last address and the repeated bit on repeated vias, control
// 0x03 (UI), PID 0xF0 (no layer 3), the information field. Empty when the
// frame would exceed kMaxFrameLength.
std::vector<std::uint8_t> BuildRawFrame(const Tnc2Frame& frame);
// The frame inside a raw 'K' unit; nothing when it does not decode.
std::optional<Tnc2Frame> FrameFromRaw(std::span<const std::uint8_t> raw);

struct TimeOfDay3 {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// " 1:Fm SRC To DST Via A* B <UI pid=F0 Len=N >[hh:mm:ss]": port number + 1 in
// two characters, vias with '*' when repeated, N the information length.
std::string FormatMonitorHeader(int port, const Tnc2Frame& frame, TimeOfDay3 time);
// Header line, CR, information field, CR: the data of a 'U' or 'T' unit.
std::string FormatMonitorText(int port, const Tnc2Frame& frame, TimeOfDay3 time);

// The frame as a neighbouring digipeater with call `call` sends it on: the
// first via not yet repeated is used up. WIDEn-N with N above 1 counts down
// with `call*` inserted before it, WIDEn-1 becomes `call*,WIDEn*`, any other
// via (or a WIDE via when the path is full) is only marked repeated. A frame
// with nothing left to use comes back unchanged.
Tnc2Frame RepeatAsNeighbour(const Tnc2Frame& frame, std::string_view call);

}  // namespace kelvarin::sim
