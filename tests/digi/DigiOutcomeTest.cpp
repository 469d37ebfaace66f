// Every way out of the digipeater has its own reason: each row is a port
// setting and a heard frame, and the outcome it must give (reason, rule,
// copies that reached the engine and copies on other ports).

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DigiHarness.h"

namespace kelvarin::test {
namespace {

struct Row {
  const char* what;
  void (*configure)(DigiHarness&);
  const char* heard;
  DigiReason reason;
  DigiRule rule;
  int sent;
  int crossPortCopies;
};

void Defaults(DigiHarness&) {}
void WideN(DigiHarness& s) { s.ports[0].wideN = true; }

const Row kRows[] = {
    {"RELAY", Defaults, "N0ABC>APRS,RELAY:>x", DigiReason::Digipeated, DigiRule::Relay, 1, 0},
    {"WIDE", [](DigiHarness& s) { s.ports[0].wide = true; }, "N0ABC>APRS,WIDE:>x",
     DigiReason::Digipeated, DigiRule::Wide, 1, 0},
    {"TRACE", [](DigiHarness& s) { s.ports[0].trace = true; }, "N0ABC>APRS,TRACE:>x",
     DigiReason::Digipeated, DigiRule::Trace, 1, 0},
    {"WIDEn-N", WideN, "N0ABC>APRS,WIDE2-2:>x", DigiReason::Digipeated, DigiRule::Widen, 1, 0},
    {"TRACEn-N", [](DigiHarness& s) { s.ports[0].traceN = true; }, "N0ABC>APRS,TRACE2-2:>x",
     DigiReason::Digipeated, DigiRule::Tracen, 1, 0},
    {"own call as via", Defaults, "N0ABC>APRS,MYCALL:>x", DigiReason::Digipeated, DigiRule::Alias,
     1, 0},
    {"WIDEn-N with a copy to port 2",
     [](DigiHarness& s) {
       s.ports[0].wideN = true;
       s.ports[0].crossPortCount = 3;
       s.ports[0].crossPaths = {{"WIDEN-N", {-1, -1, 2}}};
     },
     "N0ABC>APRS,WIDE2-2:>x", DigiReason::Digipeated, DigiRule::Widen, 2, 1},
    {"cross-port via",
     [](DigiHarness& s) {
       s.ports[0].crossPortCount = 3;
       s.ports[0].crossPaths = {{"XPORT", {-1, 1, -1}}};
     },
     "N0ABC>APRS,XPORT:>x", DigiReason::Digipeated, DigiRule::CrossPort, 1, 1},
    {"cross-port via selecting no port",
     [](DigiHarness& s) {
       s.ports[0].crossPortCount = 3;
       s.ports[0].crossPaths = {{"XPORT", {-1, -1, -1}}};
     },
     "N0ABC>APRS,XPORT:>x", DigiReason::NoCrossPort, DigiRule::CrossPort, 0, 0},
    {"whole path over the hop limit", Defaults, "N0ABC>APRS,A,B,C,D:>x", DigiReason::Digipeated,
     DigiRule::HopTrap, 1, 0},
    {"WIDEn-N over its limit", WideN, "N0ABC>APRS,WIDE3-3:>x", DigiReason::Digipeated,
     DigiRule::HopTrap, 1, 0},
    {"no engine connection", [](DigiHarness& s) { s.connected = false; }, "N0ABC>APRS,RELAY:>x",
     DigiReason::NotSent, DigiRule::Relay, 0, 0},
    {"TRACEn counted down to nothing", [](DigiHarness& s) { s.ports[0].traceN = true; },
     "N0ABC>APRS,TRACE0:>x", DigiReason::TraceUsedUp, DigiRule::Tracen, 0, 0},
    {"own call as source", WideN, "MYCALL>APRS,WIDE2-2:>x", DigiReason::OwnCall, DigiRule::None, 0,
     0},
    {"no path", WideN, "N0ABC>APRS:>x", DigiReason::NoPath, DigiRule::None, 0, 0},
    {"path used up", WideN, "N0ABC>APRS,N0DIGI*,WIDE2*:>x", DigiReason::NoUnusedVia, DigiRule::None,
     0, 0},
    {"no rule for the via", WideN, "N0ABC>APRS,FOO:>x", DigiReason::NoRule, DigiRule::None, 0, 0},
    {"digipeater off", [](DigiHarness& s) { s.ports[0].enabled = false; }, "N0ABC>APRS,RELAY:>x",
     DigiReason::DigiOff, DigiRule::None, 0, 0},
};

TEST(DigiOutcome, EveryWayOutHasItsReason) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    DigiHarness station;
    row.configure(station);
    const DigiOutcome outcome = station.Hear(0, row.heard);
    EXPECT_EQ(DescribeDigiReason(outcome.reason).name, DescribeDigiReason(row.reason).name);
    EXPECT_EQ(DescribeDigiRule(outcome.rule).name, DescribeDigiRule(row.rule).name);
    EXPECT_EQ(outcome.sent, row.sent);
    EXPECT_EQ(outcome.crossPortCopies, row.crossPortCopies);
    EXPECT_EQ(static_cast<int>(station.Sent().size()), row.sent);
  }
}

TEST(DigiOutcome, DuplicatesAndUndecodableFramesAreNamed) {
  DigiHarness station;
  station.ports[0].wideN = true;
  EXPECT_EQ(station.Hear(0, "N0ABC>APRS,WIDE2-2:>x").reason, DigiReason::Digipeated);
  EXPECT_EQ(station.Hear(0, "N0ABC>APRS,WIDE2-2:>x").reason, DigiReason::Duplicate);
  const std::vector<std::uint8_t> garbage{0x00, 0x01, 0x02, 0x03};
  EXPECT_EQ(station.HearRaw(0, garbage).reason, DigiReason::BadFrame);
}

TEST(DigiOutcome, NamesAreDistinctSnakeCase) {
  std::set<std::string_view> names;
  for (std::size_t r = 0; r < kDigiReasonCount; ++r) {
    const OutcomeName& name = DescribeDigiReason(static_cast<DigiReason>(r));
    EXPECT_TRUE(names.insert(name.name).second) << name.name;
    EXPECT_EQ(name.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string_view::npos);
    EXPECT_FALSE(name.label.empty());
  }
}

}  // namespace
}  // namespace kelvarin::test
