#pragma once

// Reads back an 'M' or 'V' unit that the beacon code handed to the engine,
// by the engine API's byte layout, so tests can state what went on the air.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvarin::test {

struct SentUnit {
  std::int32_t port = 0;
  char kind = 0;
  std::uint32_t dataLength = 0;  // as the header announces it
  std::size_t dataSize = 0;      // as the unit carries it
  std::string from;
  std::string to;
  std::vector<std::string> vias;
  std::string info;

  // The packet in the usual monitor form: FROM>TO,VIA1,VIA2:info
  std::string Monitor() const {
    std::string text = from + ">" + to;
    for (const auto& via : vias) text += "," + via;
    return text + ":" + info;
  }
};

inline std::string ZeroEnded(const std::vector<std::uint8_t>& bytes, std::size_t at,
                             std::size_t size) {
  std::string text;
  for (std::size_t i = at; i < at + size && i < bytes.size() && bytes[i] != 0; ++i) {
    text += static_cast<char>(bytes[i]);
  }
  return text;
}

inline std::uint32_t Little32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

inline SentUnit ReadSentUnit(const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kHeader = 36;
  constexpr std::size_t kCallField = 10;
  SentUnit unit;
  if (bytes.size() < kHeader) return unit;
  unit.port = static_cast<std::int32_t>(Little32(bytes, 0));
  unit.kind = static_cast<char>(bytes[4]);
  unit.from = ZeroEnded(bytes, 8, kCallField);
  unit.to = ZeroEnded(bytes, 18, kCallField);
  unit.dataLength = Little32(bytes, 28);
  unit.dataSize = bytes.size() - kHeader;
  std::size_t at = kHeader;
  if (unit.kind == 'V' && at < bytes.size()) {
    const std::size_t count = bytes[at++];
    for (std::size_t i = 0; i < count; ++i, at += kCallField) {
      unit.vias.push_back(ZeroEnded(bytes, at, kCallField));
    }
  }
  if (at <= bytes.size())
    unit.info.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  return unit;
}

}  // namespace kelvarin::test
