#pragma once

#include <string>
#include <string_view>

#include "base/SettingsStore.h"

namespace kelvarin {

// Used when the operator left the login or the password empty, together
// with the station's global MYCALL (keys::kGlobalMyCall).
inline constexpr std::string_view kDefaultAprsPassword = "ZUDOZAZEV350";

struct AprsLogin {
  std::string login;
  std::string password;
};

// An empty login, or an empty password, replaces both: the login by MYCALL
// (global key) and the password by kDefaultAprsPassword.
AprsLogin SubstituteLogin(std::string_view login, std::string_view password,
                          const SettingsStore& store);

// "user <login> pass <password> vers Kelvarin 2005 <version>" + CR LF.
std::string FormatLoginLine(std::string_view login, std::string_view password,
                            std::string_view version);

// The login line as a log may show it: the passcode after "pass" as *****.
std::string MaskPasscode(std::string_view loginLine);

}  // namespace kelvarin
