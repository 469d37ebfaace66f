#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

inline constexpr int kMaxPorts = 100;
inline constexpr std::size_t kMaxPortDescription = 179;

// The engine's port list: one description per port, index = port number.
struct PortNameTable {
  std::vector<std::string> descriptions;
  int count() const { return static_cast<int>(descriptions.size()); }
};

// Parses the data of a 'G' reply ("2;Port1 first radio;Port2 second radio;"):
// runs of ';' count as one, only the first N descriptions are taken, missing
// ones are empty; N is read as decimal after leading blanks. Cut to
// kMaxPorts ports and kMaxPortDescription characters a description.
PortNameTable ParsePortList(std::string_view text);

}  // namespace kelvarin
