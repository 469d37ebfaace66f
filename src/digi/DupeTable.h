#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "digi/PortRecord.h"

namespace kelvarin {

// The monitor text of an own transmission is looked at up to this length.
inline constexpr std::size_t kMaxOwnTransmissionText = 3500;

// True when `crc` is in the port's window. Otherwise it is remembered for the
// port's dupeTime and false is returned. A hit does not renew the entry, so a
// packet heard again and again gets through once its first entry is gone.
bool IsDuplicate(PortRecord& port, std::uint32_t crc);

// Enters `crc` unless it is already there.
void RecordTransmitted(PortRecord& port, std::uint32_t crc);

// The engine reported a frame that this station sent on `portIndex`: its
// monitor text is a header line and then the information field. The
// checksum of callFrom, callTo and the second non-empty line is what the
// same packet gives when it is heard back, so the echo through a neighbour
// is not repeated. Unknown ports and texts of fewer than two lines are
// ignored; the text is cut at its first zero byte and at 3500 characters.
void NoteOwnTransmission(std::span<PortRecord> ports, std::string_view text, int portIndex,
                         std::string_view callFrom, std::string_view callTo);

// One second passes: every entry loses a second and those at 0 or below go.
void AgeDuplicates(PortRecord& port);

}  // namespace kelvarin
