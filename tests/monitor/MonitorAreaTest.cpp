#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "settings/MemorySettingsStore.h"
#include "monitor/MonitorArea.h"
#include "monitor/MonitorTerminal.h"
#include "monitor/MonitorView.h"
#include "base/SettingsStore.h"
#include "monitor/MonitorTabBar.h"

namespace kelvarin {
namespace {

int Stored(const MemorySettingsStore& store, const char* key) {
  return store.GetProfileInt(kSettingsSection, key, -999);
}

TEST(MonitorArea, PortTabsFollowTheFixedMonitorsAndRouteTheirText) {
  MemorySettingsStore store;
  MonitorArea area(store);
  area.CreateFixedMonitors();
  area.AddPortMonitors({"Port1 144.800 MHz", "Port2 430 MHz"}, 0);
  ASSERT_EQ(area.monitorCount(), 4);
  EXPECT_EQ(area.tabs().tabText(0), QStringLiteral("All"));
  EXPECT_EQ(area.tabs().tabText(1), QStringLiteral("GateWay"));
  EXPECT_EQ(area.tabs().tabText(3), QStringLiteral("Port2 430 MHz"));
  EXPECT_EQ(area.monitor(3)->portIndex(), 1);
  EXPECT_EQ(area.monitor(1)->portIndex(), -1);

  // A port list that comes again adds only the ports that are new.
  area.AddPortMonitors({"Port1 144.800 MHz", "Port2 430 MHz", "Port3"}, 0);
  EXPECT_EQ(area.monitorCount(), 5);

  area.ShowMonitorText(MonitorOfPort(1), MonitorPane::Lower, " 2:Fm N0CALL To APRS\r", 'T');
  area.ShowMonitorText(42, MonitorPane::Upper, "no such monitor at all", 'U');
  EXPECT_EQ(area.monitor(3)->pane(MonitorPane::Lower).toPlainText(),
            QStringLiteral(" 2:Fm N0CALL To APRS\n"));
  EXPECT_TRUE(area.monitor(3)->pane(MonitorPane::Upper).toPlainText().isEmpty());
}

TEST(MonitorArea, ClickingATabShowsItsMonitor) {
  MemorySettingsStore store;
  MonitorArea area(store);
  area.CreateFixedMonitors();
  area.AddPortMonitors({"Port1", "Port2"}, 0);
  area.resize(640, 480);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  EXPECT_EQ(area.currentMonitor()->monitorNumber(), kMonitorAll);

  for (int tab : {3, 1, 2, 0}) {
    QTest::mouseClick(&area.tabs(), Qt::LeftButton, {}, area.tabs().tabRect(tab).center());
    EXPECT_EQ(area.currentMonitor()->monitorNumber(), tab);
    EXPECT_TRUE(area.currentMonitor()->isVisible());
    for (int other = 0; other < area.monitorCount(); ++other) {
      if (other != tab) EXPECT_FALSE(area.monitor(other)->isVisible()) << other;
    }
  }
  // From the keyboard: the arrow keys move along the tabs.
  area.tabs().setFocus();
  QTest::keyClick(&area.tabs(), Qt::Key_Right);
  EXPECT_EQ(area.currentMonitor()->monitorNumber(), 1);
}

TEST(MonitorArea, PaneSizesRoundTripThroughTheStore) {
  MemorySettingsStore store;
  store.WriteProfileInt(kSettingsSection, "PANESIZE1-0", 150);
  store.WriteProfileInt(kSettingsSection, "PANESIZE2-0", 250);
  store.WriteProfileInt(kSettingsSection, "PANESIZE1-1", -5);  // counts as 100
  QList<int> moved;
  {
    MonitorArea area(store);
    area.CreateFixedMonitors();
    area.resize(640, 480);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // The upper pane keeps its stored height, the lower one fills the rest.
    EXPECT_EQ(area.monitor(0)->sizes().at(0), 150);
    EXPECT_GT(area.monitor(0)->sizes().at(1), 250);
    // GateWay is never shown, so its stored heights go back unchanged,
    // the negative one as the default.
    area.monitor(0)->setSizes({200, 100});
    moved = area.monitor(0)->sizes();
  }
  EXPECT_EQ(Stored(store, "PANESIZE1-0"), moved.at(0));
  EXPECT_EQ(Stored(store, "PANESIZE1-0"), 200);
  EXPECT_EQ(Stored(store, "PANESIZE2-0"), moved.at(1));
  EXPECT_EQ(Stored(store, "PANESIZE1-1"), 100);
  EXPECT_EQ(Stored(store, "PANESIZE2-1"), 100);
}

TEST(MonitorArea, PanesCarryNamesForAssistiveTechnology) {
  MemorySettingsStore store;
  MonitorArea area(store);
  area.CreateFixedMonitors();
  EXPECT_EQ(area.monitor(1)->pane(MonitorPane::Upper).accessibleName(),
            QStringLiteral("GateWay: heard"));
  EXPECT_EQ(area.monitor(1)->pane(MonitorPane::Lower).accessibleName(),
            QStringLiteral("GateWay: sent"));
  EXPECT_FALSE(area.tabs().accessibleName().isEmpty());
}

}  // namespace
}  // namespace kelvarin
