#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_set>
#include <vector>

#include "digi/ChecksumSet.h"

namespace kelvarin {
namespace {

// The set against the standard one through a long run of inserts and
// erases: it grows past a quarter million and shrinks back to empty, with 0
// (kept aside) and checksums sharing their low bits (which end up in the
// same runs of slots) among them. Every answer and the size must agree.
TEST(ChecksumSet, AgreesWithAStandardSetThroughGrowthAndShrinking) {
  std::mt19937 random(12345);
  std::vector<std::uint32_t> pool;
  for (std::uint32_t i = 0; i < 4096; ++i) pool.push_back(i << 20);  // same low bits
  for (std::uint32_t i = 0; i < 300000; ++i) pool.push_back(random());
  pool.push_back(0);

  ChecksumSet set;
  std::unordered_set<std::uint32_t> expected;
  auto check = [&](std::uint32_t crc) {
    ASSERT_EQ(set.contains(crc), expected.contains(crc)) << crc;
  };
  // Fill, with a few erases between.
  for (std::uint32_t crc : pool) {
    ASSERT_EQ(set.insert(crc), expected.insert(crc).second) << crc;
    if (random() % 8 == 0) {
      const std::uint32_t other = pool[random() % pool.size()];
      ASSERT_EQ(set.erase(other), expected.erase(other) == 1) << other;
    }
  }
  ASSERT_EQ(set.size(), expected.size());
  for (std::uint32_t crc : pool) check(crc);
  for (int i = 0; i < 1000; ++i) check(random());

  // Empty it again in another order; what is left is always found.
  std::shuffle(pool.begin(), pool.end(), random);
  for (std::size_t i = 0; i < pool.size(); ++i) {
    ASSERT_EQ(set.erase(pool[i]), expected.erase(pool[i]) == 1) << pool[i];
    if (i % 5000 == 0) {
      for (std::size_t j = i + 1; j < pool.size(); j += 97) check(pool[j]);
    }
  }
  EXPECT_TRUE(set.empty());
  for (std::uint32_t crc : {0u, 1u << 20, 12345u}) check(crc);
}

}  // namespace
}  // namespace kelvarin
