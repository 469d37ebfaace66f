#pragma once

#include <functional>
#include <string_view>

#include "gateway/ServerLine.h"

namespace kelvarin {

// What the APRS-IS connection tells the operator's view besides the usable
// lines: its events ("aprs_connected", "aprs_login_sent", "aprs_logresp",
// "aprs_lost", ...), the lines that are no packet, and every line in and
// out for the traffic log. Any of them may be empty.
struct AprsClientHooks {
  std::function<void(std::string_view name, std::string_view text)> onEvent;
  std::function<void(ServerLineResult result, std::string_view line)> onDropped;
  std::function<void(bool incoming, std::string_view line)> onTraffic;
};

// What the status bar says about the connection.
struct AprsLinkStatus {
  bool hasClient = false;
  bool connected = false;
  bool loginAnswered = false;
  bool verified = false;
  std::string server;   // the server's name from its login answer
  std::string address;  // host:port we connect to
};

}  // namespace kelvarin
