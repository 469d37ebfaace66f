#pragma once

#include <string_view>

namespace kelvarin {

// The call every port starts with until the operator sets one.
inline constexpr std::string_view kPlaceholderCall = "NOCALL";

// Why a frame the station would have sent was not sent: its call (the port's
// own, or an alias it would repeat under) cannot be right on the air. The
// name is the stable reason the statistics count the refusal under.
inline constexpr std::string_view kInvalidCallReason = "invalid_call";

// A call that fits an AX.25 address exactly: 1 to 6 letters or digits,
// optionally "-" and an SSID from 0 to 15 (no leading zero). Anything else
// would be cut or bent by the encoder, so the station would be heard under a
// call that is not the one the operator typed.
bool IsValidAx25Call(std::string_view text);

// The station may transmit under `call`: a valid AX.25 call that is not the
// NOCALL placeholder (in any case, with any SSID).
bool IsTransmitCall(std::string_view call);

}  // namespace kelvarin
