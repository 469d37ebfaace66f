#include "gateway/IgateLogin.h"

#include "base/Version.h"
#include "gateway/GatewayText.h"
#include "packet/CallCheck.h"

namespace kelvarin {

namespace {

// A filter is one line of blank-separated words: a line end inside it would
// send the server a line of its own, and blanks at its ends mean nothing.
std::string_view CleanFilter(std::string_view filter) {
  filter = filter.substr(0, filter.find_first_of("\r\n"));
  const std::size_t first = filter.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return filter.substr(first, filter.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string IgateLoginRefusal(std::string_view login) {
  if (login.empty()) return "no APRS-IS login is set";
  if (!IsTransmitCall(login)) {
    return "the APRS-IS login " + std::string(login) + " is not a valid call";
  }
  return {};
}

std::string FormatIgateLoginLine(std::string_view login, std::string_view passcode,
                                 std::string_view filter) {
  std::string line("user ");
  line += login;
  line += " pass ";
  line += passcode.empty() ? kReceiveOnlyPasscode : passcode;
  line += " vers ";
  line += VersionText();
  filter = CleanFilter(filter);
  if (!filter.empty()) {
    line += " filter ";
    line += filter;
  }
  line += "\r\n";
  return line;
}

std::optional<LoginResponse> ParseLoginResponse(std::string_view line) {
  constexpr std::string_view kPrefix = "# logresp ";
  if (!line.starts_with(kPrefix)) return std::nullopt;
  std::string_view rest = line.substr(kPrefix.size());
  LoginResponse response;
  response.call = NextToken(rest, " ");
  const std::string_view status = NextToken(rest, ", ");
  response.verified = status == "verified";
  response.status = status;
  const std::size_t server = rest.find("server ");
  if (server != std::string_view::npos) {
    std::string_view name = rest.substr(server + 7);
    response.server = NextToken(name, " \r\n");
  }
  return response;
}

std::string FormatFilterCommand(std::string_view filter) {
  std::string line("#filter ");
  line += CleanFilter(filter);
  line += "\r\n";
  return line;
}

}  // namespace kelvarin
