#pragma once

// Raw frames written as TNC2 text ("SRC>DEST,VIA1*,VIA2:info"), so digipeater
// cases read like monitor lines. The encoder here is the test's own: it
// writes every address bit explicitly (H from '*', the end bit on the last
// address) so a comparison with the sent bytes checks them all.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin::test {

inline constexpr std::uint8_t kControlUi = 0x03;
inline constexpr std::uint8_t kPidNoLayer3 = 0xF0;

// One address: the call shifted left, blanks after it, then the SSID byte
// with the reserved bits set.
inline void AppendAddress(std::vector<std::uint8_t>& out, std::string_view text, bool last) {
  bool repeated = false;
  if (!text.empty() && text.back() == '*') {
    repeated = true;
    text.remove_suffix(1);
  }
  const std::size_t dash = text.find('-');
  const std::string_view call = text.substr(0, dash);
  const int ssid =
      dash == std::string_view::npos ? 0 : std::stoi(std::string(text.substr(dash + 1)));
  for (std::size_t i = 0; i < 6; ++i) {
    out.push_back(static_cast<std::uint8_t>((i < call.size() ? call[i] : ' ') << 1));
  }
  out.push_back(
      static_cast<std::uint8_t>(0x60 | ssid << 1 | (repeated ? 0x80 : 0) | (last ? 1 : 0)));
}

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

// Leading byte 0, addresses, UI control, PID F0, information.
inline std::vector<std::uint8_t> RawFromTnc2(std::string_view tnc2) {
  const std::size_t gt = tnc2.find('>');
  const std::size_t colon = tnc2.find(':');
  const std::string_view source = tnc2.substr(0, gt);
  const std::vector<std::string_view> rest = SplitPath(tnc2.substr(gt + 1, colon - gt - 1));
  std::vector<std::uint8_t> raw{0x00};
  AppendAddress(raw, rest[0], false);
  AppendAddress(raw, source, rest.size() == 1);
  for (std::size_t i = 1; i < rest.size(); ++i) AppendAddress(raw, rest[i], i + 1 == rest.size());
  raw.push_back(kControlUi);
  raw.push_back(kPidNoLayer3);
  for (char c : tnc2.substr(colon + 1)) raw.push_back(static_cast<std::uint8_t>(c));
  return raw;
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
