#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DigiHarness.h"
#include "digi/DupeTable.h"

namespace kelvarin::test {
namespace {

const std::string kRelayed = "N0CALL>APRS,RELAY:!4903.50N/07201.75W-";
const std::string kRelayedOut = "N0CALL>APRS,MYCALL*:!4903.50N/07201.75W-";

// The gate sees every frame heard in mode 2, before anything else happens
// and whatever the digipeater then decides.
TEST(DigipeatGate, EverythingHeardIsGatedFirstAsHeard) {
  DigiHarness station;
  station.ports[0].rf2iMode = kRf2iEverything;
  station.Hear(0, kRelayed);
  ASSERT_EQ(station.gate.calls.size(), 1u);
  EXPECT_EQ(station.gate.calls[0].port, 0);
  EXPECT_EQ(station.gate.calls[0].raw, RawFromTnc2(kRelayed));
  EXPECT_EQ(station.gate.calls[0].shownBefore, 0u);
  EXPECT_EQ(station.gate.calls[0].sentBefore, 0u);
  EXPECT_EQ(station.Sent().size(), 1u);

  // A duplicate, and a frame on a port that does not digipeat, are gated too.
  station.Hear(0, kRelayed);
  station.ports[1].rf2iMode = kRf2iEverything;
  station.ports[1].enabled = false;
  station.Hear(1, kRelayed);
  ASSERT_EQ(station.gate.calls.size(), 3u);
  EXPECT_EQ(station.gate.calls[2].port, 1);
  EXPECT_EQ(station.Sent().size(), 1u);
}

// In mode 1 the gate gets the frame as sent on its own port, after the
// monitor line and the engine, and not the copies for other ports.
TEST(DigipeatGate, DigipeatedModeGatesTheRewrittenFrameOnItsOwnPort) {
  DigiHarness station;
  station.ports[0].rf2iMode = kRf2iDigipeated;
  station.ports[0].crossPaths = {{"RELAY", {-1, 1, 2}}};
  station.ports[0].crossPortCount = 3;
  station.Hear(0, kRelayed);
  ASSERT_EQ(station.Sent().size(), 3u);
  ASSERT_EQ(station.gate.calls.size(), 1u);
  EXPECT_EQ(station.gate.calls[0].port, 0);
  EXPECT_EQ(station.gate.calls[0].raw, RawFromTnc2(kRelayedOut));
  EXPECT_EQ(station.gate.calls[0].shownBefore, 2u);
  EXPECT_EQ(station.gate.calls[0].sentBefore, 1u);

  // A frame that is not digipeated is not gated, nor is one taken only for
  // another port.
  station.Clear();
  station.ports[0].relay = false;
  station.Hear(0, "N0CALL>APRS,RELAY:other");
  station.Hear(0, "N0CALL>APRS,NOBODY:third");
  EXPECT_EQ(station.Sent().size(), 2u);
  EXPECT_TRUE(station.gate.calls.empty());
}

TEST(DigipeatGate, NothingIsGatedInMode0) {
  DigiHarness station;
  station.Hear(0, kRelayed);
  EXPECT_EQ(station.Sent().size(), 1u);
  EXPECT_TRUE(station.gate.calls.empty());
}

// A port whose call cannot be right repeats nothing and gets no cross-port
// copy; nothing is shown as sent or gated for what was refused.
TEST(DigipeatCallGuard, NothingGoesOutUnderACallThatCannotBeRight) {
  for (const char* call : {"NOCALL", "", "N0CALL-99", "TOOLONGCALL", "nocall-1"}) {
    SCOPED_TRACE(call);
    DigiHarness station;
    station.ports[0].myCall = call;
    station.ports[0].rf2iMode = kRf2iDigipeated;
    station.ports[0].wideN = true;
    station.ports[0].maxHops = 1;
    station.Hear(0, kRelayed);                         // RELAY
    station.Hear(0, "N0CALL>APRS,WIDE2-1:second");     // WIDEn-N
    station.Hear(0, "N0CALL>APRS,WIDE1-1,WIDE2-2:x");  // over the hop limit: the trap
    EXPECT_TRUE(station.Sent().empty());
    EXPECT_TRUE(station.monitor.shown.empty());
    EXPECT_TRUE(station.gate.calls.empty());
  }

  // A cross-port copy goes only to ports whose call is right; the port's own
  // copy still goes out.
  DigiHarness station;
  station.ports[0].crossPaths = {{"RELAY", {-1, 1, 2}}};
  station.ports[0].crossPortCount = 3;
  station.ports[1].myCall = "NOCALL";
  station.Hear(0, kRelayed);
  const auto sent = station.Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].port, 0);
  EXPECT_EQ(sent[1].port, 2);
}

// An alias the station may not transmit under is not repeated under.
TEST(DigipeatCallGuard, AnInvalidAliasIsNotUsed) {
  DigiHarness station;
  station.ports[0].aliases = {"NOCALL", "nocall-1", "LINK"};
  station.Hear(0, "N0CALL>APRS,NOCALL:one");
  station.Hear(0, "N0CALL>APRS,LINK:two");
  const auto sent = station.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].raw, RawFromTnc2("N0CALL>APRS,MYCALL*:two"));
}

// Without an engine connection the frame is still shown (and gated), only
// the send is skipped.
TEST(DigipeatFrameTest, WithoutEngineTheFrameIsShownButNotSent) {
  DigiHarness station;
  station.connected = false;
  station.ports[0].rf2iMode = kRf2iDigipeated;
  station.Hear(0, kRelayed);
  EXPECT_TRUE(station.sender.units.empty());
  ASSERT_EQ(station.monitor.shown.size(), 2u);
  EXPECT_EQ(station.monitor.shown[0].text, MonitorLineFromTnc2(kRelayedOut, 0));
  EXPECT_EQ(station.gate.calls.size(), 1u);
}

// Frames stopped before the duplicate check must not occupy the table: a
// later, valid hearing of the same packet would otherwise be dropped.
TEST(DigipeatFrameTest, FramesStoppedBeforeTheWalkLeaveNoTableEntry) {
  std::vector<std::uint8_t> longFrame = RawFromTnc2(kRelayed);
  longFrame.resize(3001, 'x');
  std::vector<std::uint8_t> shortFrame = RawFromTnc2(kRelayed);
  shortFrame.resize(14);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> raw;
    bool enabled;
  };
  const Case cases[] = {
      {"no via", RawFromTnc2("N0CALL>APRS:!4903.50N/07201.75W-"), true},
      {"from the station call", RawFromTnc2("MYCALL>APRS,RELAY:hello"), true},
      {"port not digipeating", RawFromTnc2(kRelayed), false},
      {"shorter than 15 bytes", shortFrame, true},
      {"longer than 3000 bytes", longFrame, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DigiHarness station;
    station.ports[0].enabled = c.enabled;
    station.HearRaw(0, c.raw);
    EXPECT_TRUE(station.Sent().empty());
    EXPECT_TRUE(station.monitor.shown.empty());
    EXPECT_TRUE(station.ports[0].dupeTable.empty());
  }
}

TEST(DigipeatFrameTest, AFrameNoRuleTakesIsStillRecorded) {
  DigiHarness station;
  station.Hear(0, "N0CALL>APRS,NOBODY:!4903.50N/07201.75W-");
  EXPECT_TRUE(station.Sent().empty());
  EXPECT_EQ(station.ports[0].dupeTable.size(), 1u);
  station.Hear(0, kRelayed);
  EXPECT_TRUE(station.Sent().empty());
}

TEST(DigipeatDupes, SamePacketOverAnotherPathIsADuplicate) {
  DigiHarness station;
  station.ports[0].wideN = true;
  station.Hear(0, "N0CALL>APRS,WIDE2-2:!4903.50N/07201.75W-");
  station.Hear(0, "N0CALL>APRS,OTHER*,WIDE2-1:!4903.50N/07201.75W-");
  EXPECT_EQ(station.Sent().size(), 1u);

  // The destination is part of the packet's identity.
  station.Hear(0, "N0CALL>APZZZZ,WIDE2-2:!4903.50N/07201.75W-");
  EXPECT_EQ(station.Sent().size(), 2u);

  // Each port keeps its own table.
  station.ports[1].wideN = true;
  station.Hear(1, "N0CALL>APRS,WIDE2-2:!4903.50N/07201.75W-");
  ASSERT_EQ(station.Sent().size(), 3u);
  EXPECT_EQ(station.Sent()[2].port, 1);
}

// Our own transmission, reported by the engine, comes back through a
// neighbour and must not be sent a second time.
TEST(DigipeatDupes, OwnTransmissionHeardBackIsNotRepeated) {
  DigiHarness station;
  station.ports[0].wideN = true;
  NoteOwnTransmission(station.ports,
                      " 1:Fm N0CALL To APRS Via MYCALL* <UI pid=F0 Len=42 >\r\n"
                      "!4903.50N/07201.75W-\r\n",
                      0, "N0CALL", "APRS");
  station.Hear(0, "N0CALL>APRS,MYCALL*,OTHER*,WIDE2-1:!4903.50N/07201.75W-");
  EXPECT_TRUE(station.Sent().empty());
}

// Near the buffer's end there is no room for another address: the path
// counts as full and is rewritten in place. (Units to the engine carry at
// most 2964 bytes, so the gate in mode 1 shows what was made of the frame.)
TEST(DigipeatFrameTest, NoInsertionWithoutRoomBelow3000Bytes) {
  for (const int length : {2993, 2994, 3000}) {
    SCOPED_TRACE(length);
    DigiHarness station;
    station.ports[0].traceN = true;
    station.ports[0].rf2iMode = kRf2iDigipeated;
    std::vector<std::uint8_t> heard = RawFromTnc2("N0CALL>APRS,TRACE3-3:x");
    heard.resize(static_cast<std::size_t>(length), 'x');
    station.HearRaw(0, heard);

    const bool room = length <= 2993;
    std::vector<std::uint8_t> expected =
        RawFromTnc2(room ? "N0CALL>APRS,MYCALL*,TRACE3-2:x" : "N0CALL>APRS,TRACE3-2:x");
    expected.resize(static_cast<std::size_t>(room ? length + 7 : length), 'x');
    ASSERT_EQ(station.gate.calls.size(), 1u);
    EXPECT_EQ(station.gate.calls[0].raw, expected);
  }
}

}  // namespace
}  // namespace kelvarin::test
