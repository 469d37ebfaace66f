#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "digi/DigipeatedLine.h"

namespace kelvarin {
namespace {

FrameRecord Record(std::vector<PathElement> path, std::string_view info) {
  FrameRecord frame;
  frame.source = "N0CALL-9";
  frame.destination = "APRS";
  frame.path = std::move(path);
  std::memcpy(frame.info.data(), info.data(), info.size());
  frame.infoLength = static_cast<int>(info.size());
  return frame;
}

TEST(DigipeatedLine, HeaderInEngineFormThenInformation) {
  const FrameRecord frame = Record({{"N0CALL-10", true}, {"WIDE2-1", false}}, ">status");
  EXPECT_EQ(FormatDigipeatedLine(frame, 0),
            " 1:Fm N0CALL-9 To APRS Via N0CALL-10* WIDE2-1\r>status");
  EXPECT_EQ(FormatDigipeatedLine(frame, 9).substr(0, 6), "10:Fm ");
}

TEST(DigipeatedLine, NoViaPartWithoutViasAndInformationEndsAtAZero) {
  const FrameRecord frame = Record({}, std::string_view("ab\0cd", 5));
  EXPECT_EQ(FormatDigipeatedLine(frame, 1), " 2:Fm N0CALL-9 To APRS\rab");
}

}  // namespace
}  // namespace kelvarin
