#pragma once

// Raw frames written as TNC2 text ("SRC>DEST,VIA1*,VIA2:info"), so digipeater
// cases read like monitor lines. The frames come from the shared test
// builder, which writes every address bit explicitly (H from '*', the end
// bit on the last address), so a comparison with the sent bytes checks them all.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/FrameBuilder.h"

namespace kelvarin::test {

inline std::vector<std::string_view> SplitPath(std::string_view header) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (true) {
    const std::size_t comma = header.find(',', pos);
    parts.push_back(header.substr(pos, comma - pos));
    if (comma == std::string_view::npos) return parts;
    pos = comma + 1;
  }
}

inline std::vector<std::uint8_t> RawFromTnc2(std::string_view tnc2) {
  const std::size_t gt = tnc2.find('>');
  const std::size_t colon = tnc2.find(':');
  const std::vector<std::string_view> rest = SplitPath(tnc2.substr(gt + 1, colon - gt - 1));
  std::vector<TestVia> vias;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    const bool repeated = rest[i].ends_with('*');
    vias.push_back({std::string(rest[i].substr(0, rest[i].size() - (repeated ? 1 : 0))), repeated});
  }
  return BuildRawFrame(tnc2.substr(0, gt), rest[0], vias, tnc2.substr(colon + 1));
}

// The line the digipeater shows for that frame sent on `port`, with the
// terminating zero that the monitors are handed.
inline std::string MonitorLineFromTnc2(std::string_view tnc2, int port) {
  const std::size_t gt = tnc2.find('>');
  const std::size_t colon = tnc2.find(':');
  const std::vector<std::string_view> rest = SplitPath(tnc2.substr(gt + 1, colon - gt - 1));
  std::string line = (port + 1 < 10 ? " " : "") + std::to_string(port + 1) + ":Fm " +
                     std::string(tnc2.substr(0, gt)) + " To " + std::string(rest[0]);
  if (rest.size() > 1) line += " Via";
  for (std::size_t i = 1; i < rest.size(); ++i) line += " " + std::string(rest[i]);
  line += "\r" + std::string(tnc2.substr(colon + 1));
  line += '\0';
  return line;
}

// A 'K' unit as the engine receives it: port, and the raw frame it carries.
struct SentFrame {
  int port = -1;
  std::vector<std::uint8_t> raw;
};

inline constexpr std::size_t kUnitHeaderSize = 36;

// Splits a recorded unit; a unit that is not a well-formed 'K' unit gives port -1.
inline SentFrame ParseRawUnit(std::span<const std::uint8_t> unit) {
  auto le32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(unit[at]) | static_cast<std::uint32_t>(unit[at + 1]) << 8 |
           static_cast<std::uint32_t>(unit[at + 2]) << 16 |
           static_cast<std::uint32_t>(unit[at + 3]) << 24;
  };
  if (unit.size() < kUnitHeaderSize || unit[4] != 'K' ||
      le32(28) != unit.size() - kUnitHeaderSize) {
    return {};
  }
  return {static_cast<int>(le32(0)), {unit.begin() + kUnitHeaderSize, unit.end()}};
}

}  // namespace kelvarin::test
