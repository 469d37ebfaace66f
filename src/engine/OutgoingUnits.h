#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/EngineSender.h"

namespace kelvarin {

inline constexpr std::size_t kMaxViaListLength = 299;

enum class SendResult {
  Sent,
  InfoTooLong,     // the unit would carry more than 2964 data bytes
  ViaListTooLong,  // more than 299 characters
  CallTooLong,     // a source, destination or via call over 9 characters
};

// A UI frame described by its parts: 'V' with a via block when the via list
// names at least one call (split at commas and/or blanks), 'M' otherwise.
// Nothing is sent when a bound is exceeded; the result says why.
SendResult SendUnproto(EngineSender& sender, std::span<const std::uint8_t> info,
                       std::string_view source, std::string_view destination,
                       std::string_view viaList, int port);

// A complete raw frame as a 'K' unit.
SendResult SendRawFrame(EngineSender& sender, int port, std::span<const std::uint8_t> raw);

}  // namespace kelvarin
