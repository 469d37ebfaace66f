#pragma once

#include <cstdint>
#include <span>

namespace kelvarin {

// The standard CRC-32 (reflected IEEE 802.3 polynomial): "123456789" gives 0xCBF43926.
class ClsCrc32 {
 public:
  static std::uint32_t Compute(std::span<const std::uint8_t> bytes);

  // Incremental form: Add pieces in order, then Value().
  void Add(std::span<const std::uint8_t> bytes);
  std::uint32_t Value() const;

 private:
  std::uint32_t state_ = 0xFFFFFFFFu;
};

}  // namespace kelvarin
