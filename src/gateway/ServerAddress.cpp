#include "gateway/ServerAddress.h"

#include "gateway/GatewayText.h"

namespace kelvarin {

namespace {

constexpr unsigned kMaxTcpPort = 65535;

// Leading decimal digits; 0 when there are none or the number is no TCP port.
unsigned LeadingPort(std::string_view text) {
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > kMaxTcpPort) return 0;
  }
  return value;
}

}  // namespace

ServerAddress ParseAprsServer(std::string_view setting) {
  ServerAddress address;
  std::string_view rest = setting;
  std::string_view host = NextToken(rest, ":");
  if (host.empty()) {
    address.host.assign(setting);
    return address;
  }
  address.host.assign(host);
  unsigned port = LeadingPort(NextToken(rest, ";:"));
  if (port != 0) address.port = static_cast<std::uint16_t>(port);
  return address;
}

}  // namespace kelvarin
