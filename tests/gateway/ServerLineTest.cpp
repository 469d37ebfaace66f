#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gateway/ServerLine.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

using test::FixedClock;

struct LineCase {
  const char* line;
  ServerLineResult result;
  const char* source;
  const char* destination;
  const char* info;
};

// Which lines reach the gate and the monitors, and what is taken from them.
const LineCase kLineCases[] = {
    // the information field must hold at least 10 characters
    {"N0CALL>APRS,TCPIP*:!12345678", ServerLineResult::InfoTooShort, "", "", ""},
    {"N0CALL>APRS,TCPIP*:!123456789", ServerLineResult::Usable, "N0CALL", "APRS", "!123456789"},
    // a source of 9 characters passes, 10 do not
    {"N0CALL-15>APRS,TCPIP*:!4903.50N/07201.75W-", ServerLineResult::Usable, "N0CALL-15", "APRS",
     "!4903.50N/07201.75W-"},
    {"N0CALLX-15>APRS,TCPIP*:!4903.50N/07201.75W-", ServerLineResult::SourceTooLong, "", "", ""},
    // no path: the destination runs to the colon; the path is dropped
    {"N0CALL>APRS:!4903.50N/07201.75W-", ServerLineResult::Usable, "N0CALL", "APRS",
     "!4903.50N/07201.75W-"},
    {"N0CALL-9>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W>", ServerLineResult::Usable, "N0CALL-9",
     "APRS", "=4903.50N/07201.75W>"},
    // colons inside the information field belong to it (messages)
    {"N0CALL>APRS::N0DIGI   :hello there", ServerLineResult::Usable, "N0CALL", "APRS",
     ":N0DIGI   :hello there"},
    // no destination, no information
    {"N0CALL:!4903.50N/07201.75W-", ServerLineResult::NoDestination, "", "", ""},
    {"N0CALL>,,,:!4903.50N/07201.75W-", ServerLineResult::NoDestination, "", "", ""},
    {"N0CALL>APRS,TCPIP*:", ServerLineResult::NoInfo, "", "", ""},
    {"no colon at all in this line", ServerLineResult::NoInfo, "", "", ""},
    // server comment lines meet the same tests, and are named comments when
    // they fail them
    {"# aprsc 2.1.4 22 Jan 2024 10:00:00 GMT T2TEST 1.2.3.4:14580", ServerLineResult::Comment, "",
     "", ""},
    {"# x:no arrow in this header", ServerLineResult::Comment, "", "", ""},
    {"#N0CALL>APRS:!4903.50N/07201.75W-", ServerLineResult::Usable, "#N0CALL", "APRS",
     "!4903.50N/07201.75W-"},
};

TEST(ProcessServerLine, TakesSourceDestinationAndInformationOrDropsTheLine) {
  FixedClock clock;
  for (const LineCase& c : kLineCases) {
    std::string line(c.line);
    SCOPED_TRACE(line);
    ServerLineRecord record;
    ASSERT_EQ(ProcessServerLine(line, clock, record), c.result);
    if (c.result != ServerLineResult::Usable) continue;
    EXPECT_EQ(record.source, c.source);
    EXPECT_EQ(record.destination, c.destination);
    EXPECT_EQ(record.info, c.info);
    EXPECT_EQ(record.portIndex, -1);
  }
}

TEST(ProcessServerLine, ZeroByteEndsTheLine) {
  FixedClock clock;
  ServerLineRecord record;
  const std::string spoof("N0CALL>APRS:!4903.50N/07201.75W-\0}EVIL>APRS:spoofed text", 57);
  ASSERT_EQ(ProcessServerLine(spoof, clock, record), ServerLineResult::Usable);
  EXPECT_EQ(record.info, "!4903.50N/07201.75W-");
  EXPECT_EQ(record.monitorText.find("EVIL"), std::string::npos);

  const std::string cutShort(
      "N0CALL>APRS:!12\0"
      "3456789xyz",
      25);
  EXPECT_EQ(ProcessServerLine(cutShort, clock, record), ServerLineResult::InfoTooShort);
}

TEST(ProcessServerLine, MonitorTextCarriesUtcTimeAndInformationLength) {
  FixedClock clock;
  clock.utc = {7, 5, 9};
  clock.local = {23, 59, 59};
  ServerLineRecord record;
  ASSERT_EQ(
      ProcessServerLine("N0CALL-9>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W>", clock, record),
      ServerLineResult::Usable);
  EXPECT_EQ(record.monitorText,
            "GT:Fm N0CALL-9 To APRS Via MYGATE* <UI pid=F0 Len=20 >[07:05:09]\r"
            "=4903.50N/07201.75W>\r");
}

std::vector<std::string> Split(ServerLineSplitter& splitter, const std::string& bytes) {
  std::vector<std::string> lines;
  splitter.Feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

TEST(ServerLineSplitter, CrLfPairsEndOneLineAndEmptyLinesAreSkipped) {
  ServerLineSplitter splitter;
  EXPECT_EQ(Split(splitter, "first\r\nsecond\n\r\r\nthird\rfour"),
            (std::vector<std::string>{"first", "second", "third"}));
  // the unfinished line waits for its end, also across reads split mid-pair
  EXPECT_EQ(Split(splitter, "th\r"), (std::vector<std::string>{"fourth"}));
  EXPECT_EQ(Split(splitter, "\nfifth\r"), (std::vector<std::string>{"fifth"}));
}

TEST(ServerLineSplitter, LineOverFiveHundredCharactersIsDroppedAloneWithItsTail) {
  ServerLineSplitter splitter;
  const std::string max(kMaxServerLineLength, 'a');
  const std::string over(kMaxServerLineLength + 1, 'b');
  const std::string veryLong(1400, 'c');
  auto lines = Split(splitter, max + "\r" + over + "\r\nafter\r\n" + veryLong + "\nkept\n");
  EXPECT_EQ(lines, (std::vector<std::string>{max, "after", "kept"}));
  EXPECT_EQ(splitter.droppedLines(), 2u);
  // the same when the long line arrives in pieces
  ServerLineSplitter pieces;
  EXPECT_TRUE(Split(pieces, std::string(300, 'd')).empty());
  EXPECT_TRUE(Split(pieces, std::string(300, 'd')).empty());
  EXPECT_EQ(Split(pieces, "dd\r\nnext\r\n"), (std::vector<std::string>{"next"}));
}

}  // namespace
}  // namespace kelvarin
