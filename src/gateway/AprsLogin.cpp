#include "gateway/AprsLogin.h"

#include "settings/Keys.h"

namespace kelvarin {

AprsLogin SubstituteLogin(std::string_view login, std::string_view password,
                          const SettingsStore& store) {
  AprsLogin result{std::string(login), std::string(password)};
  if (result.login.empty() || result.password.empty()) {
    result.login = keys::kGlobalMyCall().Read(store);
    result.password.assign(kDefaultAprsPassword);
  }
  return result;
}

std::string FormatLoginLine(std::string_view login, std::string_view password,
                            std::string_view version) {
  std::string line("user ");
  line += login;
  line += " pass ";
  line += password;
  line += " vers Kelvarin 2005 ";
  line += version;
  line += "\r\n";
  return line;
}

std::string MaskPasscode(std::string_view loginLine) {
  std::string line(loginLine);
  const std::size_t pass = line.find(" pass ");
  if (pass == std::string::npos) return line;
  const std::size_t start = pass + 6;
  const std::size_t end = line.find_first_of(" \r\n", start);
  line.replace(start, (end == std::string::npos ? line.size() : end) - start, "*****");
  return line;
}

}  // namespace kelvarin
