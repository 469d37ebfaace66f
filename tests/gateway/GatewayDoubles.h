#pragma once

// Doubles and expected-unit builders for the gateway tests.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ServerSender.h"

namespace kelvarin::test {

class RecordingServer : public ServerSender {
 public:
  bool connected() const override { return isConnected; }
  bool SendLine(std::string_view line) override {
    lines.emplace_back(line);
    return true;
  }
  bool isConnected = true;
  std::vector<std::string> lines;
};

inline void PutLe32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void PutField(std::vector<std::uint8_t>& out, std::size_t at, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) out[at + i] = static_cast<std::uint8_t>(text[i]);
}

// A 'V' unit exactly as the engine expects it: 36-byte header (port, kind,
// zero-padded calls, data length), then n, one 10-byte slot per via and the
// information field.
inline std::vector<std::uint8_t> ExpectedVUnit(int port, std::string_view from, std::string_view to,
                                               const std::vector<std::string>& vias,
                                               std::string_view info) {
  const std::size_t dataLength = 1 + 10 * vias.size() + info.size();
  std::vector<std::uint8_t> unit(36 + dataLength, 0);
  PutLe32(unit, 0, static_cast<std::uint32_t>(port));
  unit[4] = 'V';
  PutField(unit, 8, from);
  PutField(unit, 18, to);
  PutLe32(unit, 28, static_cast<std::uint32_t>(dataLength));
  unit[36] = static_cast<std::uint8_t>(vias.size());
  for (std::size_t i = 0; i < vias.size(); ++i) PutField(unit, 37 + 10 * i, vias[i]);
  PutField(unit, 37 + 10 * vias.size(), info);
  return unit;
}

}  // namespace kelvarin::test
