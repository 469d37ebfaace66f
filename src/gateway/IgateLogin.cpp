#include "gateway/IgateLogin.h"

#include "base/Version.h"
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

std::string FormatFilterCommand(std::string_view filter) {
  std::string line("#filter ");
  line += CleanFilter(filter);
  line += "\r\n";
  return line;
}

}  // namespace kelvarin
