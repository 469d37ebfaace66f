// The texts of the operator's view: a frame or line escaped into one safe
// log line, the headless verdict line and the traffic log line built around
// it, and the frames we send read back from the units that carry them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/EngineUnit.h"
#include "engine/OutgoingUnits.h"
#include "station/Tnc2Text.h"
#include "station/TrafficLine.h"
#include "station/VerdictLine.h"
#include "support/FrameBuilder.h"
#include "support/Recorders.h"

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

// Times come out zero-padded to two digits, with milliseconds padded to three: 7, 5, 3 and 9 read
// as 07:05:03.009. The verdict line puts a tab after the time, then port, action, reason and frame
// separated by spaces, and ends with a newline.
TEST(OperatorText, VerdictAndEventLinesHaveMillisecondTimeAndATab) {
  const WallTime time{0, TimeOfDay{22, 0, 39, 123}};
  EXPECT_EQ(FormatVerdictLine({time, "Port1", "drop", "duplicate", "N0ABC>APRS,WIDE2-2:>x"}),
            "22:00:39.123\tPort1 drop duplicate N0ABC>APRS,WIDE2-2:>x\n");
  EXPECT_EQ(FormatEventLine({WallTime{0, TimeOfDay{7, 5, 3, 9}}, "engine_lost", "why"}),
            "07:05:03.009\tevent engine_lost why\n");
}

// An empty reason is shown as "-", and empty text still leaves its separating space before the
// newline, so every line splits into the same six space-separated fields ahead of the text's own
// spaces.
TEST(OperatorText, TrafficLinesCarryTheDateAndAlwaysSixFields) {
  const WallTime time{0, TimeOfDay{22, 0, 39, 7}};
  // The month and day are padded to two digits in the output.
  const LocalDate date{2026, 3, 9};
  const struct {
    Verdict verdict;
    std::string line;
  } kCases[] = {
      {{time, "Port1", "rx", "", "N0ABC>APRS,WIDE2-2:>hi there"},
       "2026-03-09 22:00:39.007 Port1 rx - N0ABC>APRS,WIDE2-2:>hi there\n"},
      {{time, "Port2", "drop", "duplicate", "N0ABC>APRS:x"},
       "2026-03-09 22:00:39.007 Port2 drop duplicate N0ABC>APRS:x\n"},
      {{time, "APRS-IS", "send", "", ""}, "2026-03-09 22:00:39.007 APRS-IS send - \n"},
  };
  for (const auto& c : kCases) EXPECT_EQ(FormatTrafficLine(date, c.verdict), c.line);
  // An event line takes "Station" as its source and "event" as its action, then the event's name
  // and text.
  EXPECT_EQ(FormatTrafficEventLine(date, {time, "engine_lost", "lost: reset"}),
            "2026-03-09 22:00:39.007 Station event engine_lost lost: reset\n");
}

// Three frame sends and a monitor request are recorded in order; only units that carry a frame are
// read back and given a port.
TEST(OperatorText, SentUnitsReadAsTheFramesTheyCarry) {
  test::RecordingSender sender;
  // The true flag marks N0CALL-10 as already repeated, so it reads back with a star, and the CR
  // and bell in the info are escaped.
  const auto raw =
      test::BuildRawFrame("N0ABC", "APRS", {{"N0CALL-10", true}, {"WIDE2-1"}}, "\r>bell\x07");
  ASSERT_EQ(SendRawFrame(sender, 1, raw), SendResult::Sent);
  const std::string info = ">Kelvarin";
  const auto infoBytes = test::Bytes(info);
  // The via list is given with a space after the comma, but the read-back shows the vias joined by
  // a bare comma.
  ASSERT_EQ(SendUnproto(sender, infoBytes, "N0CALL-10", "APTQV", "WIDE1-1, WIDE2-2", 0),
            SendResult::Sent);
  ASSERT_EQ(SendUnproto(sender, infoBytes, "N0CALL-10", "APTQV", "", 2), SendResult::Sent);
  // A monitor request carries no frame, so its expected entry is not told.
  sender.units.push_back(BuildMonitorRequest());
  const struct {
    bool told;
    int port;
    std::string text;
  } kExpected[] = {
      {true, 1, "N0ABC>APRS,N0CALL-10*,WIDE2-1:<0x0D>>bell<0x07>"},
      {true, 0, "N0CALL-10>APTQV,WIDE1-1,WIDE2-2:>Kelvarin"},
      {true, 2, "N0CALL-10>APTQV:>Kelvarin"},
      {false, 0, ""},
  };
  ASSERT_EQ(sender.units.size(), std::size(kExpected));
  // One record is decoded into for every unit, so the third text, which has no vias after the
  // second had two, shows that nothing carries over from an earlier unit.
  auto scratch = std::make_unique<FrameRecord>();
  for (std::size_t i = 0; i < sender.units.size(); ++i) {
    SCOPED_TRACE(i);
    std::string out;
    // Starting at -1 makes a call that never set the port fail the port check.
    int port = -1;
    EXPECT_EQ(AppendSentUnitTnc2(out, sender.units[i], *scratch, port), kExpected[i].told);
    if (!kExpected[i].told) continue;
    EXPECT_EQ(port, kExpected[i].port);
    EXPECT_EQ(out, kExpected[i].text);
  }
}

}  // namespace
}  // namespace kelvarin
