#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvarin {

inline constexpr std::uint16_t kDefaultAprsPort = 23;

struct ServerAddress {
  std::string host;
  std::uint16_t port = kDefaultAprsPort;
};

// Splits the APRSERVER setting: "host:port". The host runs to the first ':'
// (leading colons skipped); the port is the leading digits of the next piece
// (ended by ':' or ';'). No port, a port of 0, no digits or a number beyond
// 65535 give port 23. A setting without a host before a colon is taken whole
// as the host.
ServerAddress ParseAprsServer(std::string_view setting);

}  // namespace kelvarin
