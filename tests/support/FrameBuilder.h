#pragma once

// Builds raw frames (the data of a 'K' unit) from readable parts, so tests
// can say "N0CALL-9 to APRS via WIDE2-2" instead of spelling out bytes. The
// address encoding is written out here rather than taken from the code under
// test, so a fault there cannot hide itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin::test {

struct TestVia {
  std::string call;  // "WIDE2-2"
  bool repeated = false;
};

// 7 address bytes: up to 6 characters shifted left, blanks after them, then
// 0x60 | ssid << 1 with the repeated and end bits as asked.
inline std::vector<std::uint8_t> BuildAddress(std::string_view text, bool repeated = false,
                                              bool last = false) {
  std::vector<std::uint8_t> address(7, static_cast<std::uint8_t>(' ' << 1));
  const std::size_t dash = text.find('-');
  const std::string_view call = text.substr(0, dash);
  for (std::size_t i = 0; i < call.size() && i < 6; ++i) {
    address[i] = static_cast<std::uint8_t>(call[i] << 1);
  }
  const int ssid =
      dash == std::string_view::npos ? 0 : std::stoi(std::string(text.substr(dash + 1)));
  address[6] = static_cast<std::uint8_t>(0x60 | (ssid & 0x0F) << 1 | (repeated ? 0x80 : 0) |
                                         (last ? 0x01 : 0));
  return address;
}

inline constexpr std::uint8_t kUiControl = 0x03;
inline constexpr std::uint8_t kNoLayer3Pid = 0xF0;

// Leading byte 0, destination, source, vias (the last one carrying the end
// mark), control 0x03, PID 0xF0, then the information field.
inline std::vector<std::uint8_t> BuildRawFrame(std::string_view source,
                                               std::string_view destination,
                                               const std::vector<TestVia>& vias,
                                               std::string_view info) {
  std::vector<std::uint8_t> frame{0};
  auto append = [&frame](const std::vector<std::uint8_t>& bytes) {
    frame.insert(frame.end(), bytes.begin(), bytes.end());
  };
  append(BuildAddress(destination));
  append(BuildAddress(source, false, vias.empty()));
  for (std::size_t i = 0; i < vias.size(); ++i) {
    append(BuildAddress(vias[i].call, vias[i].repeated, i + 1 == vias.size()));
  }
  frame.push_back(kUiControl);
  frame.push_back(kNoLayer3Pid);
  frame.insert(frame.end(), info.begin(), info.end());
  return frame;
}

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace kelvarin::test
