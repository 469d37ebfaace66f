// The main window against the simulated packet engine on loopback TCP: the
// port list makes the port tabs, traffic lands in the right monitors, and
// "Send Beacon" reaches the engine.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>

#include "desktop/DesktopApp.h"
#include "desktop/TwoPortDesktop.h"
#include "desktop/MainWindow.h"
#include "monitor/ColorRef.h"
#include "monitor/MonitorArea.h"
#include "monitor/MonitorTabBar.h"
#include "monitor/MonitorTerminal.h"
#include "monitor/MonitorView.h"
#include "settings/MemorySettingsStore.h"
#include "sim/AprsIsServer.h"
#include "sim/SimEngine.h"
#include "station/Station.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

// The frame, engine and store come from the shared two-port fixture.
class DesktopStationTest : public test::TwoPortDesktop {
 protected:
  // Plain text of a monitor's upper pane, where heard traffic is shown.
  QString Upper(int monitor) {
    return frame->monitors().monitor(monitor)->pane(MonitorPane::Upper).toPlainText();
  }

};

TEST_F(DesktopStationTest, PortListMakesTabsAndTrafficReachesItsMonitors) {
  MonitorArea& monitors = frame->monitors();
  // Monitors 0 and 1 are not ports; 2 and 3 are Port1 and Port2, in port-list order.
  ASSERT_EQ(monitors.monitorCount(), 4);
  EXPECT_EQ(monitors.tabs().tabText(2), QStringLiteral("Port1 144.800 MHz"));
  EXPECT_EQ(monitors.tabs().tabText(3), QStringLiteral("Port2 430.500 MHz"));

  // Engine port 1 is Port2, so the packet must show on monitor 3 and on monitor 0, but not on
  // Port1's monitor 2.
  engine.Hear(1, "N0CALL-9>APRS,WIDE2-2:>hello");
  // The station relays the packet, so a transmission follows; its lower-pane entry is looked for
  // by WIDE2-1, the path one hop on from WIDE2-2.
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() >= 1; }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Upper(3).contains("Fm N0CALL-9 To APRS"); }, kWaitMs));
  EXPECT_TRUE(Upper(0).contains("Fm N0CALL-9 To APRS"));
  EXPECT_FALSE(Upper(2).contains("N0CALL-9"));
  // What the station sent goes below, in the transmit colour.
  const MonitorTerminal& sent = monitors.monitor(3)->pane(MonitorPane::Lower);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sent.toPlainText().contains("WIDE2-1"); }, kWaitMs));
  const QTextBlock header = sent.document()->firstBlock();
  EXPECT_EQ(header.begin().fragment().charFormat().foreground().color(),
            ColorFromColorRef(0x0000FF));

  // Selecting a port's tab shows that port's traffic.
  QTest::mouseClick(&monitors.tabs(), Qt::LeftButton, {}, monitors.tabs().tabRect(3).center());
  EXPECT_EQ(monitors.currentMonitor(), monitors.monitor(3));
}

TEST_F(DesktopStationTest, SendBeaconReachesTheEngine) {
  // The station read the store when it started, so the new beacon text takes effect only after
  // ReloadSettings.
  store.WriteProfileString(kSettingsSection, "BTEXT0", ">Kelvarin test beacon");
  frame->station().ReloadSettings();
  // Only transmissions after this index count, so the wait cannot be met by a relay or a beacon
  // sent earlier.
  const std::size_t before = engine.transmitted().size();
  frame->actions().sendBeacon->trigger();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (std::size_t i = before; i < engine.transmitted().size(); ++i) {
          if (engine.transmitted()[i].tnc2.find("Kelvarin test beacon") != std::string::npos)
            return true;
        }
        return false;
      },
      kWaitMs));
}

// The status bar warns while a port cannot transmit or has no position, and
// the warning follows every reload.
TEST_F(DesktopStationTest, StatusBarWarnsWhileAPortCannotTransmit) {
  auto* warning = frame->statusBar()->findChild<QLabel*>(QStringLiteral("transmitWarning"));
  ASSERT_NE(warning, nullptr);
  // Calls are set, positions are not.
  ASSERT_TRUE(QTest::qWaitFor([&] { return warning->isVisible(); }, kWaitMs));
  EXPECT_TRUE(warning->text().startsWith(QStringLiteral("Port1 sends no position report")));
  // Nothing is written over it.
  EXPECT_EQ(frame->statusBar()->currentMessage(), QString());
  EXPECT_TRUE(warning->toolTip().contains(QStringLiteral("Port2 sends no position report")));

  // Both ports get a position, and Port2's call becomes NOCALL, so the warning moves from a
  // missing position to Port2 transmitting nothing.
  for (const char* port : {"0", "1"}) {
    store.WriteProfileString(kSettingsSection, std::string("LATITUDE") + port, "4903.50N");
    store.WriteProfileString(kSettingsSection, std::string("LONGITUDE") + port, "07201.75W");
  }
  store.WriteProfileString(kSettingsSection, "MYCALL1", "NOCALL");
  frame->station().ReloadSettings();
  EXPECT_TRUE(warning->isVisible());
  EXPECT_TRUE(warning->text().startsWith(QStringLiteral("Port2 transmits nothing")));

  // A real call on Port2 clears the last fault; the label hides and the ordinary "Ready" message
  // returns.
  store.WriteProfileString(kSettingsSection, "MYCALL1", "N0CALL-11");
  frame->station().ReloadSettings();
  EXPECT_FALSE(warning->isVisible());
  EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Ready"));
}

TEST_F(DesktopStationTest, StatusBarShowsTheServersAnswerToTheLoginUnderTheIgateRules) {
  sim::AprsIsServer server;
  // With Never, the server answers the login as unverified whatever the password, which is the
  // text the test waits for.
  server.SetVerify(sim::AprsIsServer::Verify::Never);
  ASSERT_TRUE(server.Listen(0));
  store.WriteProfileString(kSettingsSection, "APRSERVER",
                           "127.0.0.1:" + std::to_string(server.serverPort()));
  store.WriteProfileString(kSettingsSection, "APRSRVLOGIN", "N0CALL-10");
  store.WriteProfileString(kSettingsSection, "APRSRVPASSWORD", "1");
  // Written before connecting, so the login is made under the igate rules.
  store.WriteProfileInt(kSettingsSection, "IGATERULES", 1);
  frame->station().ConnectAprsServer();
  const QString unverified = QStringLiteral("APRS-IS: on, unverified");
  auto shows = [&](const QString& text) {
    // Every label in the status bar is searched, since any of them may carry the server's answer.
    for (const QLabel* label : frame->statusBar()->findChildren<QLabel*>())
      if (label->text() == text) return true;
    return false;
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return shows(unverified); }, kWaitMs));
}

}  // namespace
}  // namespace kelvarin
