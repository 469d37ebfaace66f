// The per-port digipeater options, each row heard on port 0 of a station
// whose port 0 is N0DIGI with the alias CITYD: the options and rules set,
// the frame heard as TNC2 text, every frame sent (port and TNC2 text,
// compared byte for byte) and the reason an option gave for stopping it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DigiHarness.h"
#include "base/SettingsStore.h"
#include "digi/DigiOptions.h"
#include "digi/PathOps.h"
#include "digi/PortRecord.h"
#include "digi/PortTick.h"
#include "settings/MemorySettingsStore.h"
#include "settings/SettingKey.h"
#include "settings/SettingsKeys.h"

namespace kelvarin::test {
namespace {

struct Sent {
  int port;
  const char* tnc2;
};

struct Row {
  const char* what;
  void (*configure)(PortRecord&);
  const char* heard;
  std::vector<Sent> sent;
  DigiDrop drop = DigiDrop::None;
  // Control and PID of the frame heard (and of every frame sent).
  std::uint8_t control = 0x03;
  std::uint8_t pid = 0xF0;
};

// Frames as built from TNC2 text, with another control and PID.
std::vector<std::uint8_t> Raw(std::string_view tnc2, std::uint8_t control, std::uint8_t pid) {
  std::vector<std::uint8_t> raw = RawFromTnc2(tnc2);
  const std::size_t vias = SplitPath(tnc2.substr(0, tnc2.find(':'))).size() - 1;
  const auto at = static_cast<std::size_t>(ViaOffset(static_cast<int>(vias)));
  raw[at] = control;
  raw[at + 1] = pid;
  return raw;
}

void NewParadigm(PortRecord& p) { p.wideN = p.wideNAsTraceN = true; }

CrossPortEntry ToPort1(const char* call) { return {call, {-1, 1, -1}}; }

const std::vector<Row> kRows = {
    // Direct-only: the fill-in vias only for stations heard directly.
    {"WIDE1-1 heard directly",
     [](PortRecord& p) {
       NewParadigm(p);
       p.options.directOnly = true;
     },
     "W1ABC>APRS,WIDE1-1,WIDE2-1:x",
     {{0, "W1ABC>APRS,N0DIGI*,WIDE1*,WIDE2-1:x"}}},
    {"WIDE1-1 after another digipeater",
     [](PortRecord& p) {
       NewParadigm(p);
       p.options.directOnly = true;
     },
     "W1ABC>APRS,OTHER*,WIDE1-1:x",
     {},
     DigiDrop::NotDirect},
    {"alias heard directly",
     [](PortRecord& p) { p.options.directOnly = true; },
     "W1ABC>APRS,CITYD,WIDE2-1:x",
     {{0, "W1ABC>APRS,N0DIGI*,WIDE2-1:x"}}},
    {"alias after another digipeater",
     [](PortRecord& p) { p.options.directOnly = true; },
     "W1ABC>APRS,OTHER*,CITYD:x",
     {},
     DigiDrop::NotDirect},
    {"station call after another digipeater",
     [](PortRecord& p) { p.options.directOnly = true; },
     "W1ABC>APRS,OTHER*,N0DIGI,WIDE1-1:x",
     {},
     DigiDrop::NotDirect},
    {"an alias WIDE1-1 is a fill-in via too",
     [](PortRecord& p) {
       p.aliases.push_back("WIDE1-1");
       p.options.directOnly = true;
     },
     "W1ABC>APRS,OTHER*,WIDE1-1:x",
     {},
     DigiDrop::NotDirect},
    {"WIDE2-1 after another digipeater is no fill-in",
     [](PortRecord& p) {
       NewParadigm(p);
       p.options.directOnly = true;
     },
     "W1ABC>APRS,OTHER*,WIDE2-1:x",
     {{0, "W1ABC>APRS,OTHER*,N0DIGI*,WIDE2*:x"}}},
    {"the hop limit still traps first",
     [](PortRecord& p) { p.options.directOnly = true; },
     "W1ABC>APRS,A*,B*,C*,WIDE1-1:x",
     {{0, "W1ABC>APRS,N0DIGI*,QRT*:x"}}},
    {"no cross-port copy for a frame not heard directly",
     [](PortRecord& p) {
       p.options.directOnly = true;
       p.crossPaths = {ToPort1("CITYD")};
       p.crossPortCount = 3;
     },
     "W1ABC>APRS,OTHER*,CITYD,WIDE1-1:x",
     {},
     DigiDrop::NotDirect},
    {"cross-port copy of a frame heard directly",
     [](PortRecord& p) {
       p.options.directOnly = true;
       p.crossPaths = {ToPort1("CITYD")};
       p.crossPortCount = 3;
     },
     "W1ABC>APRS,CITYD,WIDE2-1:x",
     {{0, "W1ABC>APRS,N0DIGI*,WIDE2-1:x"}, {1, "W1ABC>APRS,N0DIGI*,WIDE2-1:x"}}},

    // Preemptive digipeating: a later via names this station.
    {"preempt drop",
     [](PortRecord& p) {
       NewParadigm(p);
       p.options.preempt = PreemptMode::Drop;
     },
     "W1ABC>APRS,WIDE2-2,CITYD:x",
     {{0, "W1ABC>APRS,N0DIGI*:x"}}},
    {"preempt drop takes used vias too",
     [](PortRecord& p) {
       p.maxHops = 7;
       p.options.preempt = PreemptMode::Drop;
     },
     "W1ABC>APRS,A*,WIDE2-2,CITYD,WIDE2-1:x",
     {{0, "W1ABC>APRS,N0DIGI*,WIDE2-1:x"}}},
    {"preempt mark",
     [](PortRecord& p) { p.options.preempt = PreemptMode::Mark; },
     "W1ABC>APRS,WIDE2-2,CITYD:x",
     {{0, "W1ABC>APRS,WIDE2-2*,N0DIGI*:x"}}},
    {"preempt mark behind a used via",
     [](PortRecord& p) {
       p.maxHops = 7;
       p.options.preempt = PreemptMode::Mark;
     },
     "W1ABC>APRS,A*,WIDE1-1,WIDE2-2,CITYD:x",
     {{0, "W1ABC>APRS,A*,WIDE1-1*,WIDE2-2*,N0DIGI*:x"}}},
    {"preempt trace keeps the used vias",
     [](PortRecord& p) {
       p.maxHops = 8;
       p.options.preempt = PreemptMode::Trace;
     },
     "W1ABC>APRS,A*,WIDE1-1,WIDE2-2,CITYD,WIDE3-1:x",
     {{0, "W1ABC>APRS,A*,N0DIGI*,WIDE3-1:x"}}},
    {"preempt trace with nothing used is drop",
     [](PortRecord& p) { p.options.preempt = PreemptMode::Trace; },
     "W1ABC>APRS,WIDE2-2,CITYD:x",
     {{0, "W1ABC>APRS,N0DIGI*:x"}}},
    {"preempt on the station call",
     [](PortRecord& p) { p.options.preempt = PreemptMode::Drop; },
     "W1ABC>APRS,WIDE2-2,N0DIGI:x",
     {{0, "W1ABC>APRS,N0DIGI*:x"}}},
    {"preempt off waits for its turn",
     [](PortRecord& p) { NewParadigm(p); },
     "W1ABC>APRS,WIDE2-2,CITYD:x",
     {{0, "W1ABC>APRS,N0DIGI*,WIDE2-1,CITYD:x"}}},
    {"our call first is the alias rule, not preemption",
     [](PortRecord& p) { p.options.preempt = PreemptMode::Drop; },
     "W1ABC>APRS,CITYD,WIDE1-1,N0DIGI:x",
     {{0, "W1ABC>APRS,N0DIGI*,WIDE1-1,N0DIGI:x"}}},
    {"a later via already used is not ours to take",
     [](PortRecord& p) {
       NewParadigm(p);
       p.options.preempt = PreemptMode::Drop;
     },
     "W1ABC>APRS,WIDE2-2,CITYD*:x",
     {{0, "W1ABC>APRS,N0DIGI*,WIDE2-1,CITYD*:x"}}},
    {"preemption comes before RELAY",
     [](PortRecord& p) { p.options.preempt = PreemptMode::Drop; },
     "W1ABC>APRS,RELAY,CITYD:x",
     {{0, "W1ABC>APRS,N0DIGI*:x"}}},
    {"preempt with direct-only, heard directly",
     [](PortRecord& p) {
       p.options.preempt = PreemptMode::Trace;
       p.options.directOnly = true;
     },
     "W1ABC>APRS,WIDE2-2,CITYD:x",
     {{0, "W1ABC>APRS,N0DIGI*:x"}}},
    {"preempt with direct-only, heard through a digipeater",
     [](PortRecord& p) {
       p.options.preempt = PreemptMode::Trace;
       p.options.directOnly = true;
     },
     "W1ABC>APRS,A*,RELAY,CITYD:x",
     {},
     DigiDrop::NotDirect},
    {"preempted frame copied by the alias's entry",
     [](PortRecord& p) {
       p.options.preempt = PreemptMode::Drop;
       p.crossPaths = {ToPort1("CITYD")};
       p.crossPortCount = 3;
     },
     "W1ABC>APRS,WIDE2-2,CITYD:x",
     {{0, "W1ABC>APRS,N0DIGI*:x"}, {1, "W1ABC>APRS,N0DIGI*:x"}}},
    {"the hop limit traps before preemption",
     [](PortRecord& p) { p.options.preempt = PreemptMode::Drop; },
     "W1ABC>APRS,WIDE3-3,CITYD:x",
     {{0, "W1ABC>APRS,N0DIGI*,QRT*:x"}}},

    // APRS rules for APRS frames only.
    {"UI frame with PID F0",
     [](PortRecord& p) {
       p.wideN = true;
       p.options.uiOnly = true;
     },
     "W1ABC>APRS,WIDE2-2:x",
     {{0, "W1ABC>APRS,WIDE2-1:x"}}},
    {"UI frame with the poll bit",
     [](PortRecord& p) {
       p.wideN = true;
       p.options.uiOnly = true;
     },
     "W1ABC>APRS,WIDE2-2:x",
     {{0, "W1ABC>APRS,WIDE2-1:x"}},
     DigiDrop::None,
     0x13},
    {"I frame through WIDEn-N",
     [](PortRecord& p) {
       p.wideN = true;
       p.options.uiOnly = true;
     },
     "W1ABC>APRS,WIDE2-2:x",
     {},
     DigiDrop::NotAprs,
     0x00},
    {"UI frame of another protocol",
     [](PortRecord& p) {
       p.wideN = true;
       p.options.uiOnly = true;
     },
     "W1ABC>APRS,WIDE2-2:x",
     {},
     DigiDrop::NotAprs,
     0x03,
     0xCF},
    {"I frame through RELAY",
     [](PortRecord& p) { p.options.uiOnly = true; },
     "W1ABC>APRS,RELAY:x",
     {},
     DigiDrop::NotAprs,
     0x00},
    {"I frame through a cross-port via",
     [](PortRecord& p) {
       p.options.uiOnly = true;
       p.crossPaths = {ToPort1("LINK")};
       p.crossPortCount = 3;
     },
     "W1ABC>APRS,LINK:x",
     {},
     DigiDrop::NotAprs,
     0x00},
    {"I frame to the alias",
     [](PortRecord& p) { p.options.uiOnly = true; },
     "W1ABC>APRS,A*,CITYD,WIDE2-1:x",
     {{0, "W1ABC>APRS,A*,N0DIGI*,WIDE2-1:x"}},
     DigiDrop::None,
     0x00},
    {"I frame over the hop limit is not trapped",
     [](PortRecord& p) { p.options.uiOnly = true; },
     "W1ABC>APRS,N0DIGI,B,C,D:x",
     {{0, "W1ABC>APRS,N0DIGI*,B,C,D:x"}},
     DigiDrop::None,
     0x00},
    {"I frame to the alias, direct-only, through a digipeater",
     [](PortRecord& p) {
       p.options.uiOnly = true;
       p.options.directOnly = true;
     },
     "W1ABC>APRS,A*,CITYD:x",
     {},
     DigiDrop::NotDirect,
     0x00},
    {"I frame with the option off",
     [](PortRecord& p) { p.wideN = true; },
     "W1ABC>APRS,WIDE2-2:x",
     {{0, "W1ABC>APRS,WIDE2-1:x"}},
     DigiDrop::None,
     0x00},
    {"I frame never preempted",
     [](PortRecord& p) {
       p.options.uiOnly = true;
       p.options.preempt = PreemptMode::Drop;
     },
     "W1ABC>APRS,WIDE2-2,CITYD:x",
     {},
     DigiDrop::NotAprs,
     0x00},
};

DigiHarness Station(void (*configure)(PortRecord&)) {
  DigiHarness station;
  for (PortRecord& port : station.ports) {
    port.myCall = "N0DIGI";
    port.aliases = {"CITYD"};
  }
  configure(station.ports[0]);
  return station;
}

TEST(DigiOptions, EveryRowSendsExactlyItsFramesAndNamesItsDrop) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.what) + ": " + row.heard);
    DigiHarness station = Station(row.configure);
    const DigiDrop drop =
        DigipeatFrame(station.Context(), station.ports[0], Raw(row.heard, row.control, row.pid))
            .drop;
    EXPECT_EQ(DigiDropName(drop), DigiDropName(row.drop));

    const std::vector<SentFrame> sent = station.Sent();
    ASSERT_EQ(sent.size(), row.sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
      SCOPED_TRACE(row.sent[i].tnc2);
      EXPECT_EQ(sent[i].port, row.sent[i].port);
      EXPECT_EQ(sent[i].raw, Raw(row.sent[i].tnc2, row.control, row.pid));
    }
  }
}

// Every option off: the rule rows of the rule set run unchanged (they live
// in DigiRulesTest); here only that a loaded port with no keys has them off.
TEST(DigiOptions, MissingKeysLeaveEveryOptionOff) {
  MemorySettingsStore store;
  const PortRecord port = CreatePortRecord(store, 0);
  EXPECT_FALSE(port.options.directOnly);
  EXPECT_EQ(port.options.preempt, PreemptMode::Off);
  EXPECT_EQ(port.options.rateLimit, 0);
  EXPECT_EQ(port.options.sourceRateLimit, 0);
  EXPECT_FALSE(port.options.uiOnly);
}

TEST(DigiOptions, KeysLoadPerPortAndOddValuesReadAsTheNearestOne) {
  MemorySettingsStore store;
  store.WriteProfileInt(kSettingsSection, "DIRECTONLY1", 1);
  store.WriteProfileInt(kSettingsSection, "PREEMPT1", 3);
  store.WriteProfileInt(kSettingsSection, "RATELIMIT1", 30);
  store.WriteProfileInt(kSettingsSection, "SRCRATELIMIT1", 2);
  store.WriteProfileInt(kSettingsSection, "UIONLY1", 5);
  store.WriteProfileInt(kSettingsSection, "PREEMPT0", 9);
  store.WriteProfileInt(kSettingsSection, "RATELIMIT0", -4);
  store.WriteProfileInt(kSettingsSection, "SRCRATELIMIT0", 2000000000);

  const PortRecord one = CreatePortRecord(store, 1);
  EXPECT_TRUE(one.options.directOnly);
  EXPECT_EQ(one.options.preempt, PreemptMode::Trace);
  EXPECT_EQ(one.options.rateLimit, 30);
  EXPECT_EQ(one.options.sourceRateLimit, 2);
  EXPECT_TRUE(one.options.uiOnly);

  const PortRecord zero = CreatePortRecord(store, 0);
  EXPECT_FALSE(zero.options.directOnly);
  EXPECT_EQ(zero.options.preempt, PreemptMode::Off);
  EXPECT_EQ(zero.options.rateLimit, 0);
  EXPECT_EQ(zero.options.sourceRateLimit, kMaxRateLimit);
}

// `--set` and the pages refuse what the port could not use: the key table
// gives the preempt modes and the rate limits their ranges.
TEST(DigiOptions, KeyTableHoldsTheOptionsWithTheirRanges) {
  struct Case {
    const char* key;
    int good;
    int bad;
  };
  for (const Case& c : {Case{"PREEMPT2", 3, 4}, Case{"RATELIMIT0", kMaxRateLimit, -1},
                        Case{"SRCRATELIMIT1", 0, kMaxRateLimit + 1}, Case{"DIRECTONLY0", 1, 1},
                        Case{"UIONLY3", 0, 0}}) {
    SCOPED_TRACE(c.key);
    const auto match = FindSettingsKey(c.key);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->row->defaultValue, std::optional<std::string_view>("0"));
    EXPECT_FALSE(CheckSettingInt(*match->row, c.good));
    if (c.bad != c.good) EXPECT_TRUE(CheckSettingInt(*match->row, c.bad));
  }
}

// Rate limits, driven by the port's second tick.
class RateLimitTest : public ::testing::Test {
 protected:
  RateLimitTest() {
    for (PortRecord& port : station.ports) port.myCall = "N0DIGI";
    port().wideN = true;
  }
  PortRecord& port() { return station.ports[0]; }

  // A frame no earlier one duplicates.
  DigiDrop Hear(std::string_view source, std::string_view path = "WIDE2-2") {
    const std::string tnc2 =
        std::string(source) + ">APRS," + std::string(path) + ":" + std::to_string(++serial_);
    const DigiDrop drop = DigipeatFrame(station.Context(), port(), RawFromTnc2(tnc2)).drop;
    return drop;
  }
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) PortSecondTick(port(), store, nullptr);
  }

  MemorySettingsStore store;
  DigiHarness station;
  int serial_ = 0;
};

TEST_F(RateLimitTest, PortLimitLetsABurstThroughThenOneAsEachShareComesBack) {
  port().options.rateLimit = 2;
  EXPECT_EQ(Hear("A"), DigiDrop::None);
  EXPECT_EQ(Hear("B"), DigiDrop::None);
  EXPECT_EQ(Hear("C"), DigiDrop::RateLimited);
  EXPECT_EQ(station.Sent().size(), 2u);

  // Two a minute: one frame's worth comes back in 30 seconds.
  Ticks(29);
  EXPECT_EQ(Hear("D"), DigiDrop::RateLimited);
  Ticks(1);
  EXPECT_EQ(Hear("E"), DigiDrop::None);
  EXPECT_EQ(Hear("F"), DigiDrop::RateLimited);
  EXPECT_EQ(station.Sent().size(), 3u);
}

TEST_F(RateLimitTest, SourceLimitIsPerCallAndARefusalTakesNothingFromThePort) {
  port().options.rateLimit = 2;
  port().options.sourceRateLimit = 1;
  EXPECT_EQ(Hear("CHATTY"), DigiDrop::None);
  EXPECT_EQ(Hear("CHATTY"), DigiDrop::RateLimited);
  EXPECT_EQ(Hear("CHATTY"), DigiDrop::RateLimited);
  EXPECT_EQ(Hear("QUIET"), DigiDrop::None);
  EXPECT_EQ(Hear("OTHER"), DigiDrop::RateLimited);  // the port's two are used

  Ticks(60);
  EXPECT_TRUE(port().rateLimiter.sourceUsed.empty()) << "full buckets are forgotten";
  EXPECT_EQ(Hear("CHATTY"), DigiDrop::None);
}

TEST_F(RateLimitTest, AFrameWithCrossPortCopiesCountsOnce) {
  port().options.rateLimit = 1;
  port().crossPaths = {{"WIDEN-N", {-1, 1, 2}}};
  port().crossPortCount = 3;
  EXPECT_EQ(Hear("A"), DigiDrop::None);
  EXPECT_EQ(station.Sent().size(), 3u);
  EXPECT_EQ(Hear("B"), DigiDrop::RateLimited);
  EXPECT_EQ(station.Sent().size(), 3u);
}

TEST_F(RateLimitTest, TrapsAndEveryRuleCount) {
  port().options.sourceRateLimit = 1;
  port().aliases = {"CITYD"};
  port().crossPaths = {{"LINK", {-1, 1, -1}}};
  port().crossPortCount = 3;
  port().traceN = true;
  int source = 0;
  for (const char* path : {"A*,B*,C*,D*", "WIDE3-3", "RELAY", "CITYD", "TRACE2-2", "LINK"}) {
    SCOPED_TRACE(path);
    station.Clear();
    const std::string call = "SRC" + std::to_string(++source);
    EXPECT_EQ(Hear(call, path), DigiDrop::None);
    EXPECT_EQ(station.Sent().size(), 1u);
    EXPECT_EQ(Hear(call, path), DigiDrop::RateLimited);
    EXPECT_EQ(station.Sent().size(), 1u);
  }
}

TEST_F(RateLimitTest, LimitedFrameIsStillRememberedAsSeen) {
  port().options.rateLimit = 1;
  EXPECT_EQ(Hear("A"), DigiDrop::None);
  const auto raw = RawFromTnc2("B>APRS,WIDE2-2:same");
  EXPECT_EQ(DigipeatFrame(station.Context(), port(), raw).drop, DigiDrop::RateLimited);
  // Heard again, it is a duplicate, not a second refusal.
  EXPECT_EQ(DigipeatFrame(station.Context(), port(), raw).drop, DigiDrop::None);
  EXPECT_EQ(station.Sent().size(), 1u);
}

TEST_F(RateLimitTest, BucketsSurviveAReloadAndFollowTheNewLimit) {
  store.WriteProfileString(kSettingsSection, "MYCALL0", "N0DIGI");
  store.WriteProfileInt(kSettingsSection, "WIDEN0", 1);
  store.WriteProfileInt(kSettingsSection, "RATELIMIT0", 1);
  LoadPortRecord(port(), store);
  EXPECT_EQ(Hear("A"), DigiDrop::None);
  LoadPortRecord(port(), store);
  EXPECT_EQ(Hear("B"), DigiDrop::RateLimited);

  store.WriteProfileInt(kSettingsSection, "RATELIMIT0", 0);
  LoadPortRecord(port(), store);
  EXPECT_EQ(Hear("C"), DigiDrop::None);
}

}  // namespace
}  // namespace kelvarin::test
