// Internet to RF under the IGate rules: server lines in, the frames that go
// out on each port (as TNC2 text) or the reason none does. Time is the
// milliseconds the test hands the gate, moved on as the tick would.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gateway/IgateToRf.h"
#include "settings/MemorySettingsStore.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

constexpr std::int64_t kMinute = 60 * 1000;

// Times heard, against the test's clock.
class FakeHeard : public HeardQuery {
 public:
  explicit FakeHeard(const std::int64_t& now) : now_(now) {}
  FakeHeard& operator=(const FakeHeard& other) {
    rf = other.rf;
    is = other.is;
    return *this;
  }
  bool HeardOnRfWithin(int port, std::string_view call, std::int64_t windowMs) const override {
    auto it = rf.find({port, std::string(call)});
    return it != rf.end() && now_ - it->second <= windowMs;
  }
  bool HeardOnIsSinceRf(std::string_view call) const override {
    auto it = is.find(std::string(call));
    if (it == is.end()) return false;
    for (const auto& [key, ms] : rf) {
      if (key.second == call && ms >= it->second) return false;
    }
    return true;
  }
  std::map<std::pair<int, std::string>, std::int64_t> rf;
  std::map<std::string, std::int64_t> is;

 private:
  const std::int64_t& now_;
};

// "port N FROM>TO,VIA:info" for a 'V' or 'M' unit.
std::string UnitText(const std::vector<std::uint8_t>& unit) {
  auto field = [&](std::size_t at, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(unit.data() + at), size);
    return text.substr(0, text.find('\0'));
  };
  std::string text = "port " + std::to_string(unit[0]) + " " + field(8, 10) + ">" + field(18, 10);
  std::size_t at = 36;
  if (unit[4] == 'V') {
    const int vias = unit[at++];
    for (int i = 0; i < vias; ++i, at += 10) text += "," + field(at, 10);
  }
  return text + ":" +
         std::string(reinterpret_cast<const char*>(unit.data() + at), unit.size() - at);
}

// Two ports, N0DIGI-1 and N0DIGI-2, both enabled for Internet packets; the
// plain filter passes N0 stations' vehicles; messages are on.
class IgateToRfTest : public ::testing::Test {
 public:
  void SetUp() override {
    settings.ports = {{0, "N0DIGI-1"}, {1, "N0DIGI-2"}};
    settings.filter = {"N0"};
    settings.vehicle = 1;
    settings.msg = 1;
    rules.enabled = true;
  }

  // Gates "SOURCE>APRS,PATH:info"; returns the reason and the frames sent.
  IgateTxResult Gate(std::string_view source, std::string_view info,
                     std::string_view path = "TCPIP*,qAC,T2TEST") {
    engine.units.clear();
    return gate.Gate(I2rfTarget{settings, &engine}, 2, rules, heard,
                     IgateTxLine{source, "APRS", path, info}, now);
  }
  std::vector<std::string> Sent() const {
    std::vector<std::string> texts;
    for (const auto& unit : engine.units) texts.push_back(UnitText(unit));
    return texts;
  }
  std::string Reason(const IgateTxResult& result) const {
    return std::string(DescribeI2rfReason(result.reason).name);
  }

  I2rfSettings settings;
  IgateRulesSettings rules;
  std::int64_t now = 1000 * kMinute;
  FakeHeard heard{now};
  test::RecordingSender engine;
  IgateToRf gate;
};

TEST_F(IgateToRfTest, MessageGoesOutOnlyWhereTheAddresseeWasHeard) {
  heard.rf[{1, "W1ABC-7"}] = now - 59 * kMinute;  // via a digipeater counts the same
  const IgateTxResult result = Gate("K1XYZ", ":W1ABC-7  :hello{01");
  EXPECT_EQ(Reason(result), "gated");
  EXPECT_EQ(result.kind, IgateTxKind::Message);
  // no prefix filter entry needed; only port 1 heard the addressee
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{"port 1 N0DIGI-2>APTQVD,WIDE2-2:}K1XYZ>APRS,TCPIP,N0DIGI-2*:"
                                      ":W1ABC-7  :hello{01"}));
}

TEST_F(IgateToRfTest, MessageRulesRefuseWithTheirReasons) {
  struct Case {
    const char* name;
    std::function<void(IgateToRfTest&)> setUp;
    const char* source;
    const char* info;
    const char* path;
    const char* reason;
  } cases[] = {
      {"addressee never heard", [](IgateToRfTest&) {}, "K1XYZ", ":W1ABC-7  :hi", "TCPIP*",
       "addressee_not_heard"},
      {"addressee heard too long ago",
       [](IgateToRfTest& t) {
         t.heard.rf[{0, "W1ABC-7"}] = t.now - 61 * kMinute;
       },
       "K1XYZ", ":W1ABC-7  :hi", "TCPIP*", "addressee_not_heard"},
      {"sender heard on RF within the minute",
       [](IgateToRfTest& t) {
         t.heard.rf[{0, "W1ABC-7"}] = t.now - kMinute;
         t.heard.rf[{1, "K1XYZ"}] = t.now - 30 * 1000;
       },
       "K1XYZ", ":W1ABC-7  :hi", "TCPIP*", "sender_on_rf"},
      {"addressee on APRS-IS since it was heard on RF",
       [](IgateToRfTest& t) {
         t.heard.rf[{0, "W1ABC-7"}] = t.now - 10 * kMinute;
         t.heard.is["W1ABC-7"] = t.now - 5 * kMinute;
       },
       "K1XYZ", ":W1ABC-7  :hi", "TCPIP*", "addressee_on_is"},
      {"heard only on a port not enabled for Internet packets",
       [](IgateToRfTest& t) {
         t.heard.rf[{0, "W1ABC-7"}] = t.now - kMinute;
         t.settings.ports.erase(t.settings.ports.begin());
       },
       "K1XYZ", ":W1ABC-7  :hi", "TCPIP*", "no_port"},
      {"heard only on a port whose call is NOCALL",
       [](IgateToRfTest& t) {
         t.heard.rf[{0, "W1ABC-7"}] = t.now - kMinute;
         t.settings.ports[0].call = "NOCALL";
       },
       "K1XYZ", ":W1ABC-7  :hi", "TCPIP*", "invalid_call"},
      {"MSG switch off",
       [](IgateToRfTest& t) {
         t.heard.rf[{0, "W1ABC-7"}] = t.now - kMinute;
         t.settings.msg = 0;
       },
       "K1XYZ", ":W1ABC-7  :hi", "TCPIP*", "category_off"},
      // paths that never go to RF, whatever the packet
      {"TCPXX", [](IgateToRfTest&) {}, "N0CALL", "=4903.50N/07201.75W>", "TCPXX*,qAC,T2", "tcpxx"},
      {"NOGATE", [](IgateToRfTest&) {}, "N0CALL", "=4903.50N/07201.75W>", "NOGATE,qAR,G", "nogate"},
      {"RFONLY", [](IgateToRfTest&) {}, "N0CALL", "=4903.50N/07201.75W>", "RFONLY*", "rfonly"},
      {"qAX", [](IgateToRfTest&) {}, "N0CALL", "=4903.50N/07201.75W>", "TCPIP*,qAX,T2", "qax"},
      // other packets keep the prefix filter and the category switches
      {"not in filter", [](IgateToRfTest&) {}, "K1XYZ", "=4903.50N/07201.75W>", "TCPIP*",
       "not_in_filter"},
      {"category off", [](IgateToRfTest&) {}, "N0CALL", "=4903.50N/07201.75W-", "TCPIP*",
       "category_off"},
      // bulletins, group messages and messages to oneself are other packets
      {"bulletin", [](IgateToRfTest&) {}, "K1XYZ", ":BLN1     :news", "TCPIP*", "not_in_filter"},
      {"NWS group", [](IgateToRfTest&) {}, "K1XYZ", ":NWS-WARN :storm", "TCPIP*", "not_in_filter"},
      {"telemetry to itself", [](IgateToRfTest&) {}, "K1XYZ", ":K1XYZ    :PARM.A", "TCPIP*",
       "not_in_filter"},
  };
  for (const Case& c : cases) {
    IgateToRfTest& t = *this;
    t.heard = FakeHeard(t.now);
    t.settings.msg = 1;
    SetUp();
    c.setUp(t);
    const IgateTxResult result = Gate(c.source, c.info, c.path);
    EXPECT_EQ(Reason(result), c.reason) << c.name;
    EXPECT_TRUE(engine.units.empty()) << c.name;
  }
}

TEST_F(IgateToRfTest, CourtesyPositionFollowsAGatedMessageOnceOnItsPorts) {
  heard.rf[{0, "W1ABC-7"}] = now - kMinute;
  ASSERT_EQ(Reason(Gate("K1XYZ", ":W1ABC-7  :hi")), "gated");

  // a status text is no position: the plain filter decides it (K1 is not in it)
  now += kMinute;
  EXPECT_EQ(Reason(Gate("K1XYZ", ">status")), "not_in_filter");
  now += kMinute;
  IgateTxResult result = Gate("K1XYZ", "=4903.50N/07201.75W-home");
  EXPECT_EQ(Reason(result), "gated");
  EXPECT_EQ(result.kind, IgateTxKind::CourtesyPosition);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"port 0 N0DIGI-1>APTQVD,WIDE2-2:}K1XYZ>APRS,"
                                              "TCPIP,N0DIGI-1*:=4903.50N/07201.75W-home"}));
  // once only
  now += kMinute;
  EXPECT_EQ(Reason(Gate("K1XYZ", "=4903.50N/07201.75W-again")), "not_in_filter");

  // and only within 30 minutes of the message
  ASSERT_EQ(Reason(Gate("K1XYZ", ":W1ABC-7  :second")), "gated");
  now += 31 * kMinute;
  heard.rf[{0, "W1ABC-7"}] = now;
  EXPECT_EQ(Reason(Gate("K1XYZ", "!4903.50N/07201.75W-late")), "not_in_filter");
}

TEST_F(IgateToRfTest, IdenticalPacketIsNotSentTwiceOnAPortWithinSixtySecondsButMessagesAre) {
  const std::string_view position = "=4903.50N/07201.75W>moving";
  EXPECT_EQ(Reason(Gate("N0CALL-9", position)), "gated");
  EXPECT_EQ(Sent().size(), 2u);
  now += 59 * 1000;
  EXPECT_EQ(Reason(Gate("N0CALL-9", position)), "duplicate");
  EXPECT_TRUE(Sent().empty());
  // another destination or text is another packet
  EXPECT_EQ(Reason(Gate("N0CALL-9", "=4903.50N/07201.75W>moved")), "gated");
  now += 1000;
  EXPECT_EQ(Reason(Gate("N0CALL-9", position)), "gated");

  // a message retry gets through at once
  heard.rf[{0, "W1ABC-7"}] = now;
  EXPECT_EQ(Reason(Gate("K1XYZ", ":W1ABC-7  :hi{1")), "gated");
  EXPECT_EQ(Reason(Gate("K1XYZ", ":W1ABC-7  :hi{1")), "gated");
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(IgateToRfTest, RateLimitPerPortPerMinuteAndPerFiveMinutes) {
  rules.txLimit = ParseIgateTxLimit("2,3");
  settings.ports.pop_back();
  auto position = [](int i) { return "=4903.50N/07201.75W>" + std::to_string(i); };
  EXPECT_EQ(Reason(Gate("N0CALL", position(1))), "gated");
  EXPECT_EQ(Reason(Gate("N0CALL", position(2))), "gated");
  EXPECT_EQ(Reason(Gate("N0CALL", position(3))), "rate_limited");
  // a refused packet does not enter the duplicate table
  now += kMinute;
  EXPECT_EQ(Reason(Gate("N0CALL", position(3))), "gated");
  // three in five minutes
  EXPECT_EQ(Reason(Gate("N0CALL", position(4))), "rate_limited");

  // messages may use three times the limit: 6 a minute, 9 in five minutes
  heard.rf[{0, "W1ABC-7"}] = now;
  int gated = 0;
  for (int i = 0; i < 8; ++i) {
    if (Gate("K1XYZ", ":W1ABC-7  :m" + std::to_string(i)).reason == I2rfReason::Gated) ++gated;
  }
  EXPECT_EQ(gated, 5);  // 1 of the 6 a minute is already taken
  now += kMinute;
  EXPECT_EQ(Reason(Gate("K1XYZ", ":W1ABC-7  :m8")), "gated");
  EXPECT_EQ(Reason(Gate("K1XYZ", ":W1ABC-7  :m9")), "rate_limited");  // 9 in five minutes
  // the messages count against other packets too, until five minutes have passed
  now += 3 * kMinute;
  EXPECT_EQ(Reason(Gate("N0CALL", position(5))), "rate_limited");
  now += 2 * kMinute;
  EXPECT_EQ(Reason(Gate("N0CALL", position(5))), "gated");
}

TEST(IgateRules, SettingsAndMessageParsing) {
  EXPECT_EQ(ParseIgateTxLimit("6,20").perMinute, 6);
  EXPECT_EQ(ParseIgateTxLimit(" 10 , 40 ").perFiveMinutes, 40);
  for (const char* bad : {"", "6", "0,20", "6,-1", "a,b", "6,20,3"}) {
    const IgateTxLimit limit = ParseIgateTxLimit(bad);
    EXPECT_EQ(limit.perMinute, 6) << bad;
    EXPECT_EQ(limit.perFiveMinutes, 20) << bad;
  }
  MemorySettingsStore store;
  IgateRulesSettings rules = LoadIgateRulesSettings(store);
  EXPECT_FALSE(rules.enabled);
  EXPECT_EQ(rules.heardMinutes, 60);

  EXPECT_EQ(MessageAddressee("K1XYZ", ":W1ABC-7  :hi"), "W1ABC-7");
  EXPECT_EQ(MessageAddressee("K1XYZ", ":W1ABC-7  :"), "W1ABC-7");
  EXPECT_EQ(MessageAddressee("K1XYZ", ":W1ABC-7 :short field"), "");
  EXPECT_EQ(MessageAddressee("K1XYZ", ":BOM1     :x"), "");
  EXPECT_EQ(MessageAddressee("K1XYZ", ":CWA      :x"), "");
  EXPECT_EQ(MessageAddressee("K1XYZ", ":SKYWARN  :x"), "");
  EXPECT_EQ(MessageAddressee("K1XYZ", "=4903.50N/07201.75W-"), "");
  for (const char* info : {"!4903.50N/07201.75W-", "=x", "/092345z", "@092345z", "`c51", "'c51"})
    EXPECT_TRUE(IsPositionPacket(info)) << info;
  for (const char* info : {">status", ":W1ABC    :x", ";OBJECT", ""})
    EXPECT_FALSE(IsPositionPacket(info)) << info;
}

}  // namespace
}  // namespace kelvarin
