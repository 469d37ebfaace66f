#include "packet/Crc32.h"

#include <array>

namespace kelvarin {

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;  // reflected IEEE 802.3
constexpr std::size_t kSlices = 8;

using CrcTables = std::array<std::array<std::uint32_t, 256>, kSlices>;

// Table 0 is the classic byte-at-a-time table; tables 1..7 let the loop take
// eight bytes per step, which keeps the checksum a small part of decoding a
// frame.
constexpr CrcTables MakeTables() {
  CrcTables tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t value = i;
    for (int bit = 0; bit < 8; ++bit)
      value = (value & 1u) ? (value >> 1) ^ kPolynomial : value >> 1;
    tables[0][i] = value;
  }
  for (std::uint32_t i = 0; i < 256; ++i) {
    for (std::size_t slice = 1; slice < kSlices; ++slice) {
      const std::uint32_t previous = tables[slice - 1][i];
      tables[slice][i] = (previous >> 8) ^ tables[0][previous & 0xFFu];
    }
  }
  return tables;
}

constexpr CrcTables kTables = MakeTables();

std::uint32_t Update(std::uint32_t value, std::span<const std::uint8_t> bytes) {
  const std::uint8_t* p = bytes.data();
  std::size_t remaining = bytes.size();
  while (remaining >= kSlices) {
    const std::uint32_t low =
        value ^ (static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                 static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    value = kTables[7][low & 0xFFu] ^ kTables[6][(low >> 8) & 0xFFu] ^
            kTables[5][(low >> 16) & 0xFFu] ^ kTables[4][low >> 24] ^ kTables[3][p[4]] ^
            kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]];
    p += kSlices;
    remaining -= kSlices;
  }
  for (; remaining > 0; --remaining, ++p) value = kTables[0][(value ^ *p) & 0xFFu] ^ (value >> 8);
  return value;
}

}  // namespace

std::uint32_t ClsCrc32::Compute(std::span<const std::uint8_t> bytes) {
  ClsCrc32 crc;
  crc.Add(bytes);
  return crc.Value();
}

void ClsCrc32::Add(std::span<const std::uint8_t> bytes) { state_ = Update(state_, bytes); }

std::uint32_t ClsCrc32::Value() const { return ~state_; }

}  // namespace kelvarin
