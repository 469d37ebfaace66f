// Each row: the port's settings, the path heard on port 0, and every frame
// sent, as port and path. The frames are compared byte for byte (H bits,
// end bit, length) and each must have been shown in the "All" monitor and
// its port's monitor just before it went out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DigiHarness.h"

namespace kelvarin::test {
namespace {

struct Sent {
  int port;
  const char* path;
};

struct Row {
  const char* what;
  void (*configure)(PortRecord&);
  const char* heard;
  std::vector<Sent> sent;
};

void Defaults(PortRecord&) {}

const std::string kInfo = "!4903.50N/07201.75W-";

std::string Frame(const char* path) { return std::string("N0CALL>APRS,") + path + ":" + kInfo; }

// port 0 entry sending to the given ports; the selection has one value per
// port of a three-port engine.
CrossPortEntry Entry(const char* call, std::vector<std::int32_t> ports) {
  return {call, std::move(ports)};
}

const std::vector<Row> kRows = {
    // The worked paths of the rule set.
    {"relay with substitution", Defaults, "RELAY,WIDE", {{0, "MYCALL*,WIDE"}}},
    {"relay without substitution",
     [](PortRecord& p) { p.relaySub = false; },
     "RELAY,WIDE",
     {{0, "RELAY*,WIDE"}}},
    {"wide without substitution", [](PortRecord& p) { p.wide = true; }, "WIDE", {{0, "WIDE*"}}},
    {"alias taken before WIDEn-N",
     [](PortRecord& p) {
       p.aliases = {"WIDE1-1"};
       p.wideN = true;
     },
     "WIDE1-1,WIDE2-1",
     {{0, "MYCALL*,WIDE2-1"}}},
    {"WIDEn-N counts down", [](PortRecord& p) { p.wideN = true; }, "WIDE2-2", {{0, "WIDE2-1"}}},
    {"WIDEn-N used up", [](PortRecord& p) { p.wideN = true; }, "WIDE2-1", {{0, "WIDE2*"}}},
    {"WIDEn-N over its limit is trapped",
     [](PortRecord& p) { p.wideN = true; },
     "WIDE3-3",
     {{0, "MYCALL*,QRT*"}}},
    {"WIDEn-N as TRACEn-N inserts the call",
     [](PortRecord& p) { p.wideN = p.wideNAsTraceN = true; },
     "WIDE2-2",
     {{0, "MYCALL*,WIDE2-1"}}},
    {"WIDEn-N as TRACEn-N behind a used via",
     [](PortRecord& p) { p.wideN = p.wideNAsTraceN = true; },
     "OTHER*,WIDE2-1",
     {{0, "OTHER*,MYCALL*,WIDE2*"}}},
    {"TRACEn-N counts down",
     [](PortRecord& p) { p.traceN = true; },
     "TRACE3-3",
     {{0, "MYCALL*,TRACE3-2"}}},
    {"TRACEn-N used up is not marked",
     [](PortRecord& p) { p.traceN = true; },
     "TRACE3-1",
     {{0, "MYCALL*,TRACE3"}}},
    {"TRACEn counts its number",
     [](PortRecord& p) { p.traceN = true; },
     "TRACE2",
     {{0, "MYCALL*,TRACE1"}}},
    {"TRACE1 becomes TRACE0, used",
     [](PortRecord& p) { p.traceN = true; },
     "TRACE1",
     {{0, "MYCALL*,TRACE0*"}}},
    {"path over the hop limit is trapped", Defaults, "A*,B*,WIDE2-1", {{0, "MYCALL*,QRT*"}}},

    // The worked cross-port examples: port 1 is a target of port 0.
    {"WIDEN-N entry copies the rewritten frame",
     [](PortRecord& p) {
       p.wideN = p.wideNAsTraceN = true;
       p.crossPaths = {Entry("WIDEN-N", {-1, 1, -1})};
       p.crossPortCount = 3;
     },
     "WIDE2-2",
     {{0, "MYCALL*,WIDE2-1"}, {1, "MYCALL*,WIDE2-1"}}},
    {"RELAY entry after the RELAY rule",
     [](PortRecord& p) {
       p.crossPaths = {Entry("RELAY", {-1, 1, -1})};
       p.crossPortCount = 3;
     },
     "RELAY",
     {{0, "MYCALL*"}, {1, "MYCALL*"}}},
    {"RELAY entry with the RELAY rule off",
     [](PortRecord& p) {
       p.relay = false;
       p.crossPaths = {Entry("RELAY", {-1, 1, -1})};
       p.crossPortCount = 3;
     },
     "RELAY",
     {{1, "MYCALL*"}}},
    {"entry named after a link call",
     [](PortRecord& p) {
       p.crossPaths = {Entry("LINK", {-1, 1, -1})};
       p.crossPortCount = 3;
     },
     "LINK,WIDE2-1",
     {{1, "MYCALL*,WIDE2-1"}}},

    // Vias that no rule takes.
    {"RELAY with the rule off and no entry", [](PortRecord& p) { p.relay = false; }, "RELAY", {}},
    {"calls compare with their case", Defaults, "relay", {}},
    {"TRACE without a number under TRACEn-N", [](PortRecord& p) { p.traceN = true; }, "TRACE", {}},
    {"WIDEn without SSID is declined by WIDEn-N",
     [](PortRecord& p) { p.wideN = true; },
     "WIDE2",
     {}},
    {"WIDEn without SSID through an entry",
     [](PortRecord& p) {
       p.wideN = true;
       p.crossPaths = {Entry("WIDE2", {-1, 1, -1})};
       p.crossPortCount = 3;
     },
     "WIDE2",
     {{1, "MYCALL*"}}},
    {"every via already used", Defaults, "A*,B*", {}},

    // Hop counts: repeated vias count, and WIDE-3 or WIDEX-1 count 7.
    {"used vias over the hop limit", Defaults, "A*,B*,C*,D*", {{0, "MYCALL*,QRT*"}}},
    {"WIDE-3 is n 7 for WIDEn-N",
     [](PortRecord& p) {
       p.wideN = true;
       p.maxHops = 7;
     },
     "WIDE-3",
     {{0, "MYCALL*,QRT*"}}},
    {"WIDEX-1 counts 7 hops",
     [](PortRecord& p) {
       p.wideN = true;
       p.wideNLimit = 7;
       p.maxHops = 6;
     },
     "WIDEX-1",
     {{0, "MYCALL*,QRT*"}}},
    {"WIDEX-1 within 7 hops",
     [](PortRecord& p) {
       p.wideN = true;
       p.wideNLimit = 7;
       p.maxHops = 7;
     },
     "WIDEX-1",
     {{0, "WIDEX*"}}},
    {"trap cuts five vias to two", Defaults, "A,B,C,D,E", {{0, "MYCALL*,QRT*"}}},
    {"trap fills a single via", Defaults, "WIDE7-7", {{0, "MYCALL*,QRT*"}}},

    // Full paths get no inserted call; seven vias still take one.
    {"TRACEn-N in an 8-via path",
     [](PortRecord& p) {
       p.traceN = true;
       p.maxHops = 20;
     },
     "A*,B*,TRACE3-2,D,E,F,G,H",
     {{0, "A*,B*,TRACE3-1,D,E,F,G,H"}}},
    {"WIDEn-N as TRACEn-N in an 8-via path",
     [](PortRecord& p) {
       p.wideN = p.wideNAsTraceN = true;
       p.maxHops = 20;
     },
     "A*,B*,C*,D*,E*,F*,G*,WIDE2-2",
     {{0, "A*,B*,C*,D*,E*,F*,G*,WIDE2-1"}}},
    {"TRACEn in an 8-via path",
     [](PortRecord& p) {
       p.traceN = true;
       p.maxHops = 20;
     },
     "A*,B*,C*,D*,E*,F*,G*,TRACE1",
     {{0, "A*,B*,C*,D*,E*,F*,G*,TRACE0*"}}},
    {"a 7-via path grows to 8",
     [](PortRecord& p) {
       p.traceN = true;
       p.maxHops = 20;
     },
     "A*,B*,C*,D*,E*,F*,TRACE2-2",
     {{0, "A*,B*,C*,D*,E*,F*,MYCALL*,TRACE2-1"}}},

    // Cross-port selections.
    {"copies go out in port order after the receiving port",
     [](PortRecord& p) {
       p.crossPaths = {Entry("RELAY", {-1, 1, 2})};
       p.crossPortCount = 3;
     },
     "RELAY",
     {{0, "MYCALL*"}, {1, "MYCALL*"}, {2, "MYCALL*"}}},
    {"every entry of the name acts",
     [](PortRecord& p) {
       p.crossPaths = {Entry("RELAY", {-1, -1, 2}), Entry("WIDE", {-1, 1, -1}),
                       Entry("RELAY", {-1, 1, -1})};
       p.crossPortCount = 3;
     },
     "RELAY",
     {{0, "MYCALL*"}, {2, "MYCALL*"}, {1, "MYCALL*"}}},
    {"entry without a selected port sends nothing",
     [](PortRecord& p) {
       p.crossPaths = {Entry("LINK", {-1, -1, -1})};
       p.crossPortCount = 3;
     },
     "LINK",
     {}},
    {"a short selection lacks the ports it does not reach",
     [](PortRecord& p) {
       p.crossPaths = {Entry("RELAY", {-1, 1}), Entry("WIDE", {-1, -1, 2})};
       p.crossPortCount = 3;
     },
     "RELAY",
     {{0, "MYCALL*"}, {1, "MYCALL*"}}},
    {"only crossPortCount positions count",
     [](PortRecord& p) {
       p.crossPaths = {Entry("RELAY", {-1, 1, 2})};
       p.crossPortCount = 2;
     },
     "RELAY",
     {{0, "MYCALL*"}, {1, "MYCALL*"}}},
    {"no copy to a port the engine does not have",
     [](PortRecord& p) {
       p.crossPaths = {Entry("RELAY", {-1, 1, 2, 3})};
       p.crossPortCount = 4;
     },
     "RELAY",
     {{0, "MYCALL*"}, {1, "MYCALL*"}, {2, "MYCALL*"}}},
    {"entry under an alias copies what the alias rule sends",
     [](PortRecord& p) {
       p.aliases = {"LOCAL"};
       p.crossPaths = {Entry("LOCAL", {-1, 1, -1})};
       p.crossPortCount = 3;
     },
     "LOCAL,WIDE2-1",
     {{0, "MYCALL*,WIDE2-1"}, {1, "MYCALL*,WIDE2-1"}}},
    {"entry under the station call",
     [](PortRecord& p) {
       p.crossPaths = {Entry("MYCALL", {-1, -1, 2})};
       p.crossPortCount = 3;
     },
     "MYCALL,WIDE2-1",
     {{0, "MYCALL*,WIDE2-1"}, {2, "MYCALL*,WIDE2-1"}}},
};

TEST(DigipeatRules, EveryRowSendsExactlyItsFrames) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.what) + ": " + row.heard);
    DigiHarness station;
    row.configure(station.ports[0]);
    station.Hear(0, Frame(row.heard));

    const std::vector<SentFrame> sent = station.Sent();
    ASSERT_EQ(sent.size(), row.sent.size());
    ASSERT_EQ(station.monitor.shown.size(), 2 * row.sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
      const std::string expected = Frame(row.sent[i].path);
      SCOPED_TRACE(expected);
      EXPECT_EQ(sent[i].port, row.sent[i].port);
      EXPECT_EQ(sent[i].raw, RawFromTnc2(expected));

      const std::string line = MonitorLineFromTnc2(expected, row.sent[i].port);
      const ShownText& all = station.monitor.shown[2 * i];
      const ShownText& own = station.monitor.shown[2 * i + 1];
      EXPECT_EQ(all.monitor, kMonitorAll);
      EXPECT_EQ(own.monitor, MonitorOfPort(row.sent[i].port));
      for (const ShownText* shown : {&all, &own}) {
        EXPECT_EQ(shown->text, line);
        EXPECT_EQ(shown->pane, MonitorPane::Lower);
        EXPECT_EQ(shown->kind, 'T');
      }
    }
  }
}

// Lengths stated outright, since the rows above only compare with frames
// built the same way.
TEST(DigipeatRules, InsertionAndTrapChangeTheLength) {
  DigiHarness station;
  station.ports[0].wideN = station.ports[0].wideNAsTraceN = true;
  const auto heard = RawFromTnc2(Frame("WIDE2-2"));
  station.HearRaw(0, heard);
  ASSERT_EQ(station.Sent().size(), 1u);
  EXPECT_EQ(station.Sent()[0].raw.size(), heard.size() + 7);

  DigiHarness trap;
  const auto fiveVias = RawFromTnc2(Frame("A,B,C,D,E"));
  trap.HearRaw(0, fiveVias);
  ASSERT_EQ(trap.Sent().size(), 1u);
  EXPECT_EQ(trap.Sent()[0].raw.size(), fiveVias.size() - 21);
}

}  // namespace
}  // namespace kelvarin::test
