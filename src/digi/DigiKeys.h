#pragma once

#include <string>
#include <string_view>

namespace kelvarin {

// Settings key names of a radio port. Per-port keys end in the engine's
// 0-based port number; the list keys put it first for aliases (ALIAS0-1) and
// last for cross-port entries (XPATHS_CALL1-0: entry 1 of port 0). The
// property pages use the same builders so that both sides agree on the names.

// `name` followed by the port number: PortKey("MYCALL", 0) is "MYCALL0",
// PortKey("RF2I-", 1) is "RF2I-1".
std::string PortKey(std::string_view name, int port);

// ALIAS`port`-`i`
std::string AliasKey(int port, int i);

// XPATHS_CALL`i`-`port`
std::string CrossCallKey(int i, int port);

// XPATHS_RP`i`-`port`
std::string CrossPortsKey(int i, int port);

}  // namespace kelvarin
