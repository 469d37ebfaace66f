#pragma once

#include <cstddef>
#include <string_view>

namespace kelvarin {

// APRS-IS servers take lines of at most 510 bytes before the line end and
// refuse packets without a destination; such a line would be thrown away
// there, so it is not sent at all.
inline constexpr std::size_t kMaxOutgoingLineLength = 510;

// Why `line` (with or without its line end) must not go to the server:
// "too_long" or "bad_line"; empty when it may. Lines starting with '#' are
// messages to the server itself and need no packet form.
std::string_view OutgoingLineProblem(std::string_view line);

}  // namespace kelvarin
