#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvarin {

// The passcode a login without one sends: the server takes it as
// receive-only.
inline constexpr std::string_view kReceiveOnlyPasscode = "-1";

// Why a login under the IGate rules is not made at all; empty when it is.
// An APRS-IS login names the station: an empty one, NOCALL or something
// that is no call would put lines on the network under nobody's name.
std::string IgateLoginRefusal(std::string_view login);

// "user LOGIN pass CODE vers Kelvarin 0.1[ filter FILTER]" + CR LF; an empty
// passcode logs in as receive-only (kReceiveOnlyPasscode).
std::string FormatIgateLoginLine(std::string_view login, std::string_view passcode,
                                 std::string_view filter);

// The server's answer to the login: "# logresp CALL verified, server NAME".
struct LoginResponse {
  std::string call;
  std::string status;  // "verified", "unverified", ...
  bool verified = false;
  std::string server;
};
std::optional<LoginResponse> ParseLoginResponse(std::string_view line);

// "#filter FILTER" + CR LF: the server's filter changed while connected.
std::string FormatFilterCommand(std::string_view filter);

}  // namespace kelvarin
