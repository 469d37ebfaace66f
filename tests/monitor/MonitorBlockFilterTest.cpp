// The headless console's choice of monitor blocks: everything, each text
// once under its own tab, or none; a text held back for "once" is never
// lost or reordered.

#include <gtest/gtest.h>

#include <string>

#include "monitor/MonitorBlockFilter.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

std::string Shown(const test::RecordingMonitor& monitor) {
  std::string out;
  for (const auto& s : monitor.shown) out += std::to_string(s.monitor) + ":" + s.text + " ";
  return out;
}

TEST(MonitorBlockFilter, OnceShowsATextUnderItsOwnTabOnlyAndNeverLosesOne) {
  test::RecordingMonitor inner;
  MonitorBlockFilter once(inner, MonitorBlockFilter::Mode::Once);
  int held = 0;
  once.SetHeldHandler([&] { ++held; });

  once.ShowMonitorText(kMonitorAll, MonitorPane::Upper, "heard", 'U');
  once.ShowMonitorText(MonitorOfPort(0), MonitorPane::Upper, "heard", 'U');   // the pair: once
  once.ShowMonitorText(kMonitorAll, MonitorPane::Upper, "engine lost", 'U');  // "All" only
  once.ShowMonitorText(kMonitorAll, MonitorPane::Lower, "gated", 'T');
  once.ShowMonitorText(kMonitorGateWay, MonitorPane::Lower, "gated", 'T');
  once.ShowMonitorText(kMonitorAll, MonitorPane::Upper, "last", 'U');
  EXPECT_EQ(Shown(inner), "2:heard 0:engine lost 1:gated ");
  once.Flush();
  EXPECT_EQ(Shown(inner), "2:heard 0:engine lost 1:gated 0:last ");
  EXPECT_EQ(held, 4);
}

TEST(MonitorBlockFilter, AllPassesEverythingAndNoneNothing) {
  test::RecordingMonitor all;
  test::RecordingMonitor none;
  MonitorBlockFilter allFilter(all, MonitorBlockFilter::Mode::All);
  MonitorBlockFilter noneFilter(none, MonitorBlockFilter::Mode::None);
  for (MonitorBlockFilter* filter : {&allFilter, &noneFilter}) {
    filter->ShowMonitorText(kMonitorAll, MonitorPane::Upper, "heard", 'U');
    filter->ShowMonitorText(MonitorOfPort(0), MonitorPane::Upper, "heard", 'U');
    filter->Flush();
  }
  EXPECT_EQ(Shown(all), "0:heard 2:heard ");
  EXPECT_EQ(Shown(none), "");
}

}  // namespace
}  // namespace kelvarin
