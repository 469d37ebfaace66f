// Frame texts, scripts and latency figures of the simulator: plain values in
// and out, no sockets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/BlastRunner.h"
#include "sim/SimScript.h"
#include "sim/Tnc2Frame.h"

namespace kelvarin::sim {
namespace {

// TNC2 text survives the trip through the raw frame of a 'K' unit and back
// (through the station's own decoder), so end marks, repeated bits and SSIDs
// are where the station expects them.
TEST(Tnc2Frame, RoundTripsThroughTheRawFrame) {
  const std::vector<std::string> cases = {
      "N0CALL-9>APRS,WIDE2-2:>hello",
      "N0CALL>APRS:>no path",
      "N0CALL-15>APZ123,N0CALL-10*,WIDE1*,WIDE2-1:!4903.50N/07201.75W-digi: yes",
      "A>B,C,D,E,F,G,H,I,J:",
      "N0CALL>APRS:\xb0 high bytes \xff",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    const auto frame = ParseTnc2(text);
    ASSERT_TRUE(frame);
    EXPECT_EQ(FormatTnc2(*frame), text);
    const auto back = FrameFromRaw(BuildRawFrame(*frame));
    ASSERT_TRUE(back);
    EXPECT_EQ(FormatTnc2(*back), text);
  }
}

TEST(Tnc2Frame, RawFrameLayout) {
  const auto frame = ParseTnc2("N0CALL-9>APRS,RELAY*:>hi\r\n");
  ASSERT_TRUE(frame);
  const std::vector<std::uint8_t> expected = {
      0x00,                                                              // leading byte
      'A' << 1, 'P' << 1, 'R' << 1, 'S' << 1, 0x40,     0x40,     0x60,  // APRS
      'N' << 1, '0' << 1, 'C' << 1, 'A' << 1, 'L' << 1, 'L' << 1, 0x60 | 9 << 1,
      'R' << 1, 'E' << 1, 'L' << 1, 'A' << 1, 'Y' << 1, 0x40,     0xE1,  // repeated, last
      0x03,     0xF0,     '>',      'h',      'i'};
  EXPECT_EQ(BuildRawFrame(*frame), expected);
}

TEST(Tnc2Frame, RefusesTextThatIsNotAFrame) {
  const std::vector<std::string> cases = {
      "N0CALL>APRS",                            // no information field
      "N0CALL:hello",                           // no destination
      "N0CALL1>APRS:x",                         // call of 7 characters
      "N0CALL-16>APRS:x",                       // SSID above 15
      "N0CALL>APRS,:x",                         // empty via
      "N0CALL>AP-RS:x",                         // not a callsign
      ">APRS:x",                                // no source
      "A>B,C,D,E,F,G,H,I,J,K:x",                // nine vias
      "N0CALL>APRS:" + std::string(2990, 'x'),  // over 3000 bytes as a frame
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    std::string error;
    EXPECT_FALSE(ParseTnc2(text, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(Tnc2Frame, MonitorTextHasTheEngineHeaderForm) {
  const auto frame = ParseTnc2("N0CALL-9>APRS,N0CALL-10*,WIDE2-1:>hello");
  ASSERT_TRUE(frame);
  EXPECT_EQ(FormatMonitorText(0, *frame, {9, 5, 7}),
            " 1:Fm N0CALL-9 To APRS Via N0CALL-10* WIDE2-1 <UI pid=F0 Len=6 >[09:05:07]\r>hello\r");
  const auto direct = ParseTnc2("N0CALL>APRS:");
  ASSERT_TRUE(direct);
  EXPECT_EQ(FormatMonitorHeader(11, *direct, {23, 59, 0}),
            "12:Fm N0CALL To APRS <UI pid=F0 Len=0 >[23:59:00]");
}

// The neighbour digipeater uses up the first unused via the way a WIDEn-N
// digipeater does; the content stays the same, so a station sees a duplicate.
TEST(Tnc2Frame, NeighbourRepeat) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"A>B,WIDE2-2:x", "A>B,N0DIGI*,WIDE2-1:x"},
      {"A>B,N0CALL-10*,WIDE2-1:x", "A>B,N0CALL-10*,N0DIGI*,WIDE2*:x"},
      {"A>B,RELAY,WIDE2-2:x", "A>B,RELAY*,WIDE2-2:x"},
      {"A>B,WIDE1*,WIDE2*:x", "A>B,WIDE1*,WIDE2*:x"},
      {"A>B:x", "A>B:x"},
  };
  for (const Case& c : cases) {
    const auto frame = ParseTnc2(c.in);
    ASSERT_TRUE(frame) << c.in;
    EXPECT_EQ(FormatTnc2(RepeatAsNeighbour(*frame, "N0DIGI")), c.out) << c.in;
  }
}

TEST(SimScript, ReadsEntriesAndPlaysThemByTheTick) {
  const auto entries = ParseScript(
      "# demo\n"
      "\n"
      "at 2 port 0 N0CALL-9>APRS,WIDE2-2:>hello there\r\n"
      "  every 10 from 0.5 port 1 N0CALL-7>APRS:>status\n"
      "every 30 port 0 N0CALL-5>APRS:>late\n");
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[0].frame.info, ">hello there");
  EXPECT_EQ((*entries)[1].lineNumber, 4);

  ScriptPlayer player(std::move(*entries));
  const auto infosAt = [&](double now) {
    std::vector<std::string> infos;
    for (const DueFrame& due : player.Advance(now)) {
      infos.push_back(std::to_string(due.port) + due.frame->info);
    }
    return infos;
  };
  using List = std::vector<std::string>;
  EXPECT_EQ(infosAt(0.4), List{});
  EXPECT_EQ(infosAt(0.5), List{"1>status"});
  EXPECT_EQ(infosAt(2.0), List{"0>hello there"});
  EXPECT_EQ(infosAt(10.4), List{});
  EXPECT_EQ(infosAt(10.5), List{"1>status"});
  // A stalled process catches up with one frame per entry, not a burst.
  EXPECT_EQ(infosAt(95), (List{"1>status", "0>late"}));
  EXPECT_EQ(infosAt(100), List{});
  EXPECT_EQ(infosAt(100.5), List{"1>status"});
  EXPECT_FALSE(player.finished());
}

TEST(SimScript, SaysWhichLineIsWrong) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"at 1 port 0 A>B:x\nsoon 3 port 0 A>B:x\n", "line 2"},
      {"at x port 0 A>B:x\n", "line 1"},
      {"every 0 port 0 A>B:x\n", "line 1"},
      {"at 1 port A>B:x\n", "line 1"},
      {"#\nat 1 port 0 A>B\n", "line 2"},
  };
  for (const auto& [text, where] : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(text, &error)) << text;
    EXPECT_EQ(error.rfind(where + ":", 0), 0u) << error;
  }
}

TEST(Blast, MedianAndP99ByNearestRank) {
  std::vector<double> latencies;
  for (int i = 100; i >= 1; --i) latencies.push_back(i);
  BlastResult result;
  SummariseLatencies(latencies, result);
  EXPECT_EQ(result.medianUs, 50);
  EXPECT_EQ(result.p99Us, 99);
  std::vector<double> one = {7};
  SummariseLatencies(one, result);
  EXPECT_EQ(result.medianUs, 7);
  EXPECT_EQ(result.p99Us, 7);
}

}  // namespace
}  // namespace kelvarin::sim
