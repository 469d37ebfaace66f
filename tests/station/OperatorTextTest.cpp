// The texts of the operator's view: a frame or line escaped into one safe
// log line, and the headless verdict line built around it.

#include <gtest/gtest.h>

#include <string>

#include "station/Tnc2Text.h"
#include "station/VerdictLine.h"

namespace kelvarin {
namespace {

TEST(OperatorText, EscapesWhatCouldBreakTheLineOrDriveATerminal) {
  const struct {
    std::string bytes;
    std::string shown;
  } kCases[] = {
      {"plain >text", "plain >text"},
      {std::string("cr\rlf\ntab\tnul\0del\x7f", 18), "cr<0x0D>lf<0x0A>tab<0x09>nul<0x00>del<0x7F>"},
      {"\x1b[31mred", "<0x1B>[31mred"},
      {"deg \xc2\xb0 ok", "deg \xc2\xb0 ok"},      // well-formed UTF-8 stays
      {"latin1 \xb0 byte", "latin1 <0xB0> byte"},  // a stray high byte does not
      {"c1 \xc2\x85 control", "c1 <0xC2><0x85> control"},
  };
  for (const auto& c : kCases) {
    std::string out;
    AppendEscaped(out, c.bytes);
    EXPECT_EQ(out, c.shown);
  }
}

TEST(OperatorText, VerdictAndEventLinesHaveMillisecondTimeAndATab) {
  const WallTime time{0, TimeOfDay{22, 0, 39, 123}};
  EXPECT_EQ(FormatVerdictLine({time, "Port1", "drop", "duplicate", "N0ABC>APRS,WIDE2-2:>x"}),
            "22:00:39.123\tPort1 drop duplicate N0ABC>APRS,WIDE2-2:>x\n");
  EXPECT_EQ(FormatEventLine({WallTime{0, TimeOfDay{7, 5, 3, 9}}, "engine_lost", "why"}),
            "07:05:03.009\tevent engine_lost why\n");
}

}  // namespace
}  // namespace kelvarin
