#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "packet/Crc32.h"

namespace kelvarin {
namespace {

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                       text.size());
}

// Bit by bit, the way the checksum is defined, to check the table-driven code.
std::uint32_t ReferenceCrc(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) {
    value ^= b;
    for (int bit = 0; bit < 8; ++bit)
      value = (value & 1u) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
  }
  return ~value;
}

TEST(Crc32, IsTheStandardCheckValue) {
  EXPECT_EQ(ClsCrc32::Compute(AsBytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(ClsCrc32::Compute({}), 0u);
}

TEST(Crc32, MatchesTheDefinitionForEveryLengthAndSplit) {
  std::vector<std::uint8_t> bytes(70);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  const std::span<const std::uint8_t> all(bytes);
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    SCOPED_TRACE(length);
    const auto piece = all.first(length);
    const std::uint32_t expected = ReferenceCrc(piece);
    ASSERT_EQ(ClsCrc32::Compute(piece), expected);
    // Added in two pieces it is the same checksum.
    ClsCrc32 crc;
    crc.Add(piece.first(length / 3));
    crc.Add(piece.subspan(length / 3));
    ASSERT_EQ(crc.Value(), expected);
  }
}

}  // namespace
}  // namespace kelvarin
