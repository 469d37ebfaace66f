#pragma once

#include <string_view>

namespace kelvarin {

// The call every port starts with until the operator sets one.
inline constexpr std::string_view kPlaceholderCall = "NOCALL";

// Why a frame the station would have sent was not sent: its call (the port's
// own, or an alias it would repeat under) cannot be right on the air. The
// name is the stable reason the statistics count the refusal under.
inline constexpr std::string_view kInvalidCallReason = "invalid_call";

// The station may transmit under `call`: a valid AX.25 call (IsValidAx25Call)
// that is not the NOCALL placeholder, with or without an SSID.
bool IsTransmitCall(std::string_view call);

}  // namespace kelvarin
