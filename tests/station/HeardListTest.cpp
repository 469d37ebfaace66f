// The heard list: what an entry says about a station, least-recently-heard
// eviction at the bound, the questions the gating rules ask, and an index
// that stays right through many evictions.

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <random>
#include <set>
#include <string>

#include "digi/TncFrames.h"
#include "gateway/ServerLine.h"
#include "station/HeardList.h"
#include "station/OperatorView.h"
#include "station/ViewHeardQuery.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

FrameRecord Decoded(std::string_view tnc2) {
  FrameRecord frame;
  const std::vector<std::uint8_t> raw = test::RawFromTnc2(tnc2);
  EXPECT_TRUE(DecodeFrame(frame, raw)) << tnc2;
  return frame;
}

TEST(HeardList, KeepsCountTimesPathAndHowTheStationWasLastHeard) {
  HeardList list;
  list.NoteFrame(Decoded("N0ABC>APRS,WIDE2-2:!4903.50N/07201.75W-home"), 1000);
  list.NoteFrame(Decoded("N0ABC>APRS,N0DIGI*,WIDE2-1:>status"), 5000);
  const std::optional<HeardEntry> entry = list.Find("N0ABC");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->count, 2u);
  EXPECT_EQ(entry->firstMs, 1000);
  EXPECT_EQ(entry->lastMs, 5000);
  EXPECT_FALSE(entry->direct);
  EXPECT_EQ(entry->via, "N0DIGI");
  EXPECT_EQ(entry->path, "N0DIGI*,WIDE2-1");
  // The status frame carried no position: the last one stays.
  EXPECT_EQ(entry->position, "!4903.50N/07201.75W-home");

  // Direct within 10 s of 11 s, through a digipeater within 6 s.
  EXPECT_TRUE(list.HeardWithin("N0ABC", 11000, 10000, HeardHow::Direct));
  EXPECT_FALSE(list.HeardWithin("N0ABC", 11001, 10000, HeardHow::Direct));
  EXPECT_TRUE(list.HeardWithin("N0ABC", 11000, 6000, HeardHow::ViaDigipeater));
  EXPECT_FALSE(list.HeardWithin("N0ABC", 11000, 5999, HeardHow::Any));
  EXPECT_FALSE(list.HeardWithin("N0XYZ", 11000, 60000));
}

// A frame heard again (the same content) leaves the position as it is
// without looking at it; any other content, or an APRS-IS line between two
// copies of one frame, is looked at afresh.
TEST(HeardList, ThePositionFollowsTheLastFrameThatCarriedOne) {
  HeardList list;
  const char* kHome = "N0ABC>APRS,WIDE2-2:!4903.50N/07201.75W-home";
  const char* kAway = "N0ABC>APRS,WIDE2-2:!4904.00N/07202.00W-away";
  const struct {
    const char* frame;  // heard on RF, or nullptr for the APRS-IS line
    const char* path;
    const char* position;
  } kSteps[] = {
      {kHome, "WIDE2-2", "!4903.50N/07201.75W-home"},
      {"N0ABC>APRS,N0DIGI*,WIDE2-1:!4903.50N/07201.75W-home", "N0DIGI*,WIDE2-1",
       "!4903.50N/07201.75W-home"},
      {kAway, "WIDE2-2", "!4904.00N/07202.00W-away"},
      {kHome, "WIDE2-2", "!4903.50N/07201.75W-home"},
      {nullptr, "TCPIP*,qAC,T2TEST", "=4905.00N/07203.00W-net"},
      {kHome, "WIDE2-2", "!4903.50N/07201.75W-home"},
  };
  std::int64_t now = 1000;
  for (const auto& step : kSteps) {
    if (step.frame != nullptr) {
      list.NoteFrame(Decoded(step.frame), now);
    } else {
      list.NoteLine("N0ABC", "TCPIP*,qAC,T2TEST", "=4905.00N/07203.00W-net", now);
    }
    now += 1000;
    const std::optional<HeardEntry> entry = list.Find("N0ABC");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->path, step.path) << "after " << (step.frame ? step.frame : "the line");
    EXPECT_EQ(entry->position, step.position) << "after " << (step.frame ? step.frame : "the line");
  }
}

// The path as the frame carried it (its first eight vias: AX.25 allows no
// more) or as an APRS-IS line gave it, and the via it last came through.
TEST(HeardList, KeepsThePathAsHeard) {
  struct Case {
    std::string_view heard;
    std::string_view path;
    std::string_view via;
  };
  const Case cases[] = {
      {"N0ABC>APRS:>direct", "", ""},
      {"N0ABC>APRS,WIDE1-1,WIDE2-1:>not yet repeated", "WIDE1-1,WIDE2-1", ""},
      {"N0ABC>APRS,N0DIGI-12*,WIDE1*,WIDE2-1:>twice", "N0DIGI-12*,WIDE1*,WIDE2-1", "WIDE1"},
      {"N0ABC>APRS,A1*,A2*,A3*,A4*,A5*,A6*,A7*,A8*,A9*:>nine", "A1*,A2*,A3*,A4*,A5*,A6*,A7*,A8*",
       "A8"},
  };
  for (const Case& c : cases) {
    HeardList list;
    list.NoteFrame(Decoded(c.heard), 1000);
    const HeardEntry entry = *list.Find("N0ABC");
    EXPECT_EQ(entry.path, c.path) << c.heard;
    EXPECT_EQ(entry.via, c.via) << c.heard;
    EXPECT_EQ(entry.direct, c.via.empty()) << c.heard;
    list.NoteLine("N0ABC", "TCPIP*,qAC,T2TEST", ">on the net", 2000);
    EXPECT_EQ(list.Find("N0ABC")->path, "TCPIP*,qAC,T2TEST");
    EXPECT_EQ(list.Find("N0ABC")->via, "");
  }
}

// A frame the digipeater holds back by a rate limit marks its sender in the
// port's heard list (who was limited, how often, when last) without making it
// the most recently heard station a second time.
TEST(HeardList, ShowsWhoARateLimitHeldBack) {
  test::FixedClock clock;
  OperatorView view(clock);
  view.SetPortCount(1);
  const FrameRecord chatty = Decoded("N0ABC>APRS,WIDE1-1:>again");
  const FrameRecord quiet = Decoded("N1XYZ>APRS,WIDE1-1:>once");
  DigiOutcome limited;
  limited.reason = DigiReason::RateLimited;
  view.NoteHeard(0, chatty);
  clock.Advance(1000);
  view.NoteHeard(0, quiet);
  clock.Advance(1000);
  view.NoteDigipeat(0, limited, chatty, {});
  clock.Advance(1000);
  view.NoteDigipeat(0, limited, chatty, {});
  const HeardList& heard = *view.heardOnPort(0);
  const std::optional<HeardEntry> entry = heard.Find("N0ABC");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->limited, 2u);
  EXPECT_EQ(entry->lastLimitedMs, clock.epochMs);
  EXPECT_EQ(entry->count, 1u);
  EXPECT_EQ(heard.Find("N1XYZ")->limited, 0u);
  EXPECT_EQ(heard.Snapshot().front().call, "N1XYZ");
  // A station limited before it was ever heard (the list dropped it) is not added.
  view.NoteDigipeat(0, limited, Decoded("N2NEW>APRS,WIDE1-1:>x"), {});
  EXPECT_FALSE(heard.Find("N2NEW"));
}

// The gate's questions, answered from the view's lists: heard on which
// port and how long ago, and whether APRS-IS heard it last.
TEST(HeardList, TheGatesQuestionsAreAnsweredFromTheViewsLists) {
  constexpr std::int64_t kMinute = 60 * 1000;
  test::FixedClock clock;
  OperatorView view(clock);
  view.SetPortCount(2);
  const ViewHeardQuery heard(view);
  ServerLineRecord fromIs;
  fromIs.source = "W1ABC-7";
  fromIs.line = "W1ABC-7>APRS,TCPIP*,qAC,T2TEST:>on the net";

  view.NoteHeard(1, Decoded("W1ABC-7>APRS,N0DIGI*,WIDE2-1:>via a digi"));
  clock.Advance(60 * kMinute);
  EXPECT_TRUE(heard.HeardOnRfWithin(1, "W1ABC-7", 60 * kMinute));
  EXPECT_FALSE(heard.HeardOnRfWithin(1, "W1ABC-7", 60 * kMinute - 1));
  EXPECT_FALSE(heard.HeardOnRfWithin(0, "W1ABC-7", 60 * kMinute));
  EXPECT_FALSE(heard.HeardOnRfWithin(2, "W1ABC-7", 60 * kMinute));  // no such port
  EXPECT_FALSE(heard.HeardOnRfWithin(-1, "W1ABC-7", 60 * kMinute));
  EXPECT_FALSE(heard.HeardOnIsSinceRf("W1ABC-7"));

  clock.Advance(1);
  view.NoteHeardFromAprsIs(fromIs);
  EXPECT_TRUE(heard.HeardOnIsSinceRf("W1ABC-7"));
  // heard on RF again, on the other port: RF is the more recent again
  clock.Advance(1);
  view.NoteHeard(0, Decoded("W1ABC-7>APRS:>direct"));
  EXPECT_FALSE(heard.HeardOnIsSinceRf("W1ABC-7"));
  EXPECT_FALSE(heard.HeardOnIsSinceRf("N0NONE"));
}

TEST(HeardList, TheStationHeardLeastRecentlyMakesRoom) {
  HeardList list(3);
  list.NoteLine("A", "", "", 1);
  list.NoteLine("B", "", "", 2);
  list.NoteLine("C", "", "", 3);
  list.NoteLine("A", "", "", 4);  // A is recent again: B is now the oldest
  list.NoteLine("D", "", "", 5);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_FALSE(list.Find("B"));
  std::string order;
  list.ForEach([&](const HeardEntry& e) { order += e.call; });
  EXPECT_EQ(order, "DAC");
  EXPECT_EQ(list.Find("A")->count, 2u);

  list.SetCapacity(2);  // shrinking keeps the most recent
  order.clear();
  list.ForEach([&](const HeardEntry& e) { order += e.call; });
  EXPECT_EQ(order, "DA");
  list.NoteLine("C", "", "", 6);
  EXPECT_EQ(list.Find("C")->count, 1u);  // evicted before: counted afresh
  EXPECT_EQ(list.Find("D")->call, "D");
}

TEST(HeardList, StaysInStepWithASimpleModelThroughManyEvictions) {
  // The index uses linear probing with deletion by shifting back; a fault
  // there loses or duplicates stations only after the right mix of
  // evictions, so compare with a plain list over many random hearings.
  // The calls have every length the list keeps whole (1 to 15) and differ
  // in one byte anywhere: a key that missed a byte would merge two of them.
  constexpr std::size_t kCapacity = 50;
  HeardList list(kCapacity);
  std::list<std::string> model;  // most recent first
  std::set<std::string> calls;
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::size_t length = 1 + random() % 15;
    std::string call(length, 'W');
    call[random() % length] = static_cast<char>('0' + random() % 4);
    calls.insert(call);
    list.NoteLine(call, "", "", i + 1);
    model.remove(call);
    model.push_front(call);
    if (model.size() > kCapacity) model.pop_back();
  }
  ASSERT_EQ(list.size(), model.size());
  auto expected = model.begin();
  list.ForEach([&](const HeardEntry& e) { EXPECT_EQ(e.call, *expected++); });
  for (const std::string& call : calls) {
    const bool inModel = std::find(model.begin(), model.end(), call) != model.end();
    EXPECT_EQ(list.Find(call).has_value(), inModel) << call;
  }
}

}  // namespace
}  // namespace kelvarin
