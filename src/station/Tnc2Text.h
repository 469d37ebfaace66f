#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "packet/FrameRecord.h"

namespace kelvarin {

// Bytes as one line of text for a log: printable ASCII and well-formed UTF-8
// as they are, every other byte (control characters, CR, LF, stray bytes of
// 0x80 and above) as <0xNN>, so a frame can neither break the line nor drive
// a terminal.
void AppendEscaped(std::string& out, std::string_view bytes);
inline void AppendEscaped(std::string& out, std::span<const std::uint8_t> bytes) {
  AppendEscaped(out, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// "SOURCE>DEST,VIA1*,VIA2:information", every repeated via marked with '*',
// the information field escaped as above.
void AppendFrameTnc2(std::string& out, const FrameRecord& frame);

}  // namespace kelvarin
