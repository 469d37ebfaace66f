#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TncFrames.h"
#include "digi/PathOps.h"

namespace kelvarin {
namespace {

FrameRecord Decoded(std::span<const std::uint8_t> raw) {
  FrameRecord frame;
  EXPECT_TRUE(DecodeFrame(frame, raw));
  return frame;
}

std::vector<std::uint8_t> RawOf(const FrameRecord& frame) {
  return {frame.raw.begin(), frame.raw.begin() + frame.rawLength};
}

// Without a via there is nothing to rewrite; every operation refuses and
// leaves the frame as it was.
TEST(PathOps, AFrameWithoutViasIsNeverChanged) {
  const auto raw = test::RawFromTnc2("N0CALL>APRS:hello");
  FrameRecord frame = Decoded(raw);
  EXPECT_FALSE(MarkViaRepeated(frame, 0));
  EXPECT_FALSE(SubstituteVia(frame, 0, "MYCALL"));
  EXPECT_FALSE(SetViaSsid(frame, 0, 1));
  EXPECT_FALSE(ReplaceVia(frame, 0, "QRT"));
  EXPECT_FALSE(InsertVia(frame, 0, "MYCALL"));
  EXPECT_FALSE(SetViaCount(frame, 2, "QRT"));
  EXPECT_EQ(RawOf(frame), raw);
  EXPECT_TRUE(frame.path.empty());
}

TEST(PathOps, PositionsOutsideThePathAreRefused) {
  const auto raw = test::RawFromTnc2("N0CALL>APRS,WIDE2-2:hello");
  FrameRecord frame = Decoded(raw);
  EXPECT_FALSE(MarkViaRepeated(frame, 1));
  EXPECT_FALSE(SetViaSsid(frame, -1, 1));
  EXPECT_FALSE(InsertVia(frame, 1, "MYCALL"));  // only ever in front of a via
  EXPECT_EQ(RawOf(frame), raw);
}

// The frame buffer holds 3000 bytes: an insertion that would pass it is
// refused and nothing is written.
TEST(PathOps, InsertionStopsAtTheBufferEnd) {
  for (const int length : {2993, 2994}) {
    SCOPED_TRACE(length);
    auto raw = test::RawFromTnc2("N0CALL>APRS,WIDE2-2:x");
    raw.resize(static_cast<std::size_t>(length), 'x');
    FrameRecord frame = Decoded(raw);
    EXPECT_EQ(CanInsertVia(frame), length == 2993);
    EXPECT_EQ(InsertVia(frame, 0, "MYCALL"), length == 2993);
    EXPECT_EQ(frame.rawLength, length == 2993 ? 3000 : length);
    EXPECT_EQ(frame.path.size(), length == 2993 ? 2u : 1u);
  }
}

TEST(PathOps, SetViaCountCutsAndMarksTheNewEnd) {
  FrameRecord frame = Decoded(test::RawFromTnc2("N0CALL>APRS,A*,B,C:info"));
  ASSERT_TRUE(SetViaCount(frame, 1, "QRT"));
  EXPECT_EQ(RawOf(frame), test::RawFromTnc2("N0CALL>APRS,A*:info"));
  ASSERT_EQ(frame.path.size(), 1u);
  EXPECT_EQ(frame.path[0].call, "A");
}

// Removing a via closes the gap; removing the last one moves the end mark
// to the address before it, the source's when no via is left.
TEST(PathOps, RemoveViaClosesTheGapAndMovesTheEnd) {
  struct Case {
    const char* before;
    int d;
    const char* after;
  };
  const Case cases[] = {
      {"N0CALL>APRS,A*,B,C:info", 1, "N0CALL>APRS,A*,C:info"},
      {"N0CALL>APRS,A*,B,C:info", 2, "N0CALL>APRS,A*,B:info"},
      {"N0CALL>APRS,A:info", 0, "N0CALL>APRS:info"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    FrameRecord frame = Decoded(test::RawFromTnc2(c.before));
    ASSERT_TRUE(RemoveVia(frame, c.d));
    EXPECT_EQ(RawOf(frame), test::RawFromTnc2(c.after));
    EXPECT_EQ(frame.path.size(), Decoded(test::RawFromTnc2(c.after)).path.size());
    EXPECT_FALSE(RemoveVia(frame, 5));
  }
}

}  // namespace
}  // namespace kelvarin
