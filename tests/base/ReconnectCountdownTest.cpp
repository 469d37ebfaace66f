#include <gtest/gtest.h>

#include <vector>

#include "base/ReconnectCountdown.h"

namespace kelvarin {
namespace {

// The ticks (1-based) on which the countdown fires within `ticks` ticks.
std::vector<int> Fired(ReconnectCountdown& countdown, int ticks) {
  std::vector<int> fired;
  for (int t = 1; t <= ticks; ++t) {
    if (countdown.Tick()) fired.push_back(t);
  }
  return fired;
}

// A repeating countdown fires every round from the start; a single one is
// idle until armed, fires once after its count, and arming again (or before
// it ran out) starts a full count.
TEST(ReconnectCountdown, RepeatingRoundsAndSingleArmedCounts) {
  ReconnectCountdown rounds(3);
  EXPECT_EQ(Fired(rounds, 10), (std::vector<int>{3, 6, 9}));

  ReconnectCountdown single(4, ReconnectCountdown::Repeat::No);
  EXPECT_FALSE(single.armed());
  EXPECT_EQ(Fired(single, 10), std::vector<int>{});
  single.Arm();
  EXPECT_EQ(Fired(single, 10), std::vector<int>{4});
  EXPECT_FALSE(single.armed());

  single.Arm();
  Fired(single, 2);
  single.Arm();
  EXPECT_EQ(Fired(single, 10), std::vector<int>{4});
  single.Arm();
  single.Disarm();
  EXPECT_EQ(Fired(single, 10), std::vector<int>{});
}

}  // namespace
}  // namespace kelvarin
