// The statistics window against the simulated packet engine: it opens from
// the View menu and the tool bar as one window, the counters of known
// traffic land in their cells and follow the tick, and the heard table sorts
// by its headers, filters by call and keeps the selected station across
// refreshes, with ten thousand stations as well as three.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <cstdio>

#include "desktop/DesktopApp.h"
#include "desktop/TwoPortDesktop.h"
#include "desktop/MainWindow.h"
#include "desktop/statistics/CounterTableModel.h"
#include "desktop/statistics/HeardTableModel.h"
#include "desktop/statistics/StationStatisticsWindow.h"
#include "settings/MemorySettingsStore.h"
#include "sim/AprsIsServer.h"
#include "sim/SimEngine.h"
#include "station/Station.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

class StationStatisticsWindowTest : public test::TwoPortDesktop {
 protected:
  OperatorView& view() { return frame->station().core().view(); }

  // Hears `tnc2` on `port` and waits until the station has counted it.
  void Hear(int port, const std::string& tnc2) {
    const std::uint64_t before = view().counters().ports[static_cast<std::size_t>(port)].heard;
    ASSERT_TRUE(engine.Hear(port, tnc2));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view().counters().ports[static_cast<std::size_t>(port)].heard > before; },
        kWaitMs));
  }

  StationStatisticsWindow& Open() {
    frame->actions().statistics->trigger();
    StationStatisticsWindow* window = frame->statisticsWindow();
    EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window));
    return *window;
  }

  // The counter row named `name` as the table shows it: the "Station" cell
  // and one cell per port; empty when the row is not shown.
  static std::vector<QString> CounterCells(QTableView& table, const QString& name) {
    QAbstractItemModel& model = *table.model();
    for (int row = 0; row < model.rowCount(); ++row) {
      if (model.index(row, 0).data(CounterTableModel::kNameRole).toString() != name) continue;
      std::vector<QString> cells;
      for (int column = 1; column < model.columnCount(); ++column) {
        cells.push_back(model.index(row, column).data().toString());
      }
      return cells;
    }
    return {};
  }

  static QStringList Column(QTableView& table, int column) {
    QStringList texts;
    for (int row = 0; row < table.model()->rowCount(); ++row) {
      texts << table.model()->index(row, column).data().toString();
    }
    return texts;
  }

  static void ClickHeader(QTableView& table, int column) {
    QHeaderView& header = *table.horizontalHeader();
    const QPoint at(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                    header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, at);
  }

  static void ShowHeardTab(StationStatisticsWindow& window) {
    QTabBar& bar = *window.tabs().tabBar();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(1).center());
    ASSERT_EQ(window.tabs().currentIndex(), 1);
  }

};

TEST_F(StationStatisticsWindowTest, OpensFromTheViewMenuAndTheToolBarAsOneWindow) {
  QMenuBar& bar = *frame->menuBar();
  QAction* viewMenu = bar.actions().at(1);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(viewMenu).center());
  QMenu& menu = *viewMenu->menu();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  QAction* statistics = frame->actions().statistics;
  QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(statistics).center());
  StationStatisticsWindow* window = frame->statisticsWindow();
  ASSERT_TRUE(window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Station Statistics"));
  EXPECT_FALSE(window->isModal());

  // Escape puts it away; the tool bar brings back the same window.
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  QWidget* button = frame->findChild<QToolBar*>()->widgetForAction(statistics);
  ASSERT_TRUE(button);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(frame->statisticsWindow(), window);
  EXPECT_EQ(frame->findChildren<StationStatisticsWindow*>().size(), 1);
}

TEST_F(StationStatisticsWindowTest, CountersOfKnownTrafficShowInTheirCellsAndFollowTheTick) {
  Hear(1, "N0CALL-9>APRS,WIDE2-2:>hello");
  Hear(1, "N0CALL-9>APRS,WIDE2-2:>hello");    // the same again: a duplicate
  Hear(1, "N0CALL-10>APRS,WIDE2-2:>own");     // our own call
  Hear(1, "N0CALL-8>APRS,N0DIGI*:>used up");  // nothing left to repeat
  Hear(0, "N0CALL-7>APRS,NOSUCH:>no rule");   // a via no rule takes
  StationStatisticsWindow& window = Open();
  QTableView& table = window.counterView();
  EXPECT_EQ(table.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Station"));
  EXPECT_EQ(table.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Port1"));
  EXPECT_EQ(table.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Port2"));

  using Cells = std::vector<QString>;
  const struct {
    const char* name;
    Cells cells;  // Station, Port1, Port2
  } kExpected[] = {
      {"heard", {"5", "1", "4"}},
      {"digipeated", {"1", "0", "1"}},
      {"digipeated_widen", {"1", "0", "1"}},
      {"drop_duplicate", {"1", "0", "1"}},
      {"drop_own_call", {"1", "0", "1"}},
      {"drop_no_unused_via", {"1", "0", "1"}},
      {"drop_no_rule", {"1", "1", "0"}},
  };
  for (const auto& row : kExpected) {
    EXPECT_EQ(CounterCells(table, QString::fromLatin1(row.name)), row.cells) << row.name;
  }
  // Counters still at zero wait behind the box; one that starts to count
  // appears with the tick that brings its first value.
  EXPECT_EQ(CounterCells(table, QStringLiteral("drop_no_path")), Cells{});
  Hear(1, "N0CALL-6>APRS,WIDE2-2:>later");
  Hear(0, "N0CALL-5>APRS:>no path");
  frame->station().Tick();
  EXPECT_EQ(CounterCells(table, QStringLiteral("heard")), (Cells{"7", "2", "5"}));
  EXPECT_EQ(CounterCells(table, QStringLiteral("digipeated_widen")), (Cells{"2", "0", "2"}));
  EXPECT_EQ(CounterCells(table, QStringLiteral("drop_no_path")), (Cells{"1", "1", "0"}));

  // The box shows every counter; one of the station as a whole has no
  // value per port.
  EXPECT_EQ(CounterCells(table, QStringLiteral("drop_digi_off")), Cells{});
  window.showZeroCounters().setFocus();
  QTest::keyClick(&window.showZeroCounters(), Qt::Key_Space);
  EXPECT_EQ(CounterCells(table, QStringLiteral("drop_digi_off")), (Cells{"0", "0", "0"}));
  EXPECT_EQ(CounterCells(table, QStringLiteral("aprs_losses")), (Cells{"0", "-", "-"}));
}

// The link state reads as the status bar says it, verified or not.
TEST_F(StationStatisticsWindowTest, ShowsTheAprsIsLinkAsTheStatusBarDoes) {
  StationStatisticsWindow& window = Open();
  EXPECT_EQ(window.aprsState().text(), QStringLiteral("APRS-IS: off"));
  sim::AprsIsServer server;
  server.SetVerify(sim::AprsIsServer::Verify::Always);
  ASSERT_TRUE(server.Listen(0));
  store.WriteProfileString(kSettingsSection, "APRSERVER",
                           "127.0.0.1:" + std::to_string(server.serverPort()));
  store.WriteProfileString(kSettingsSection, "APRSRVLOGIN", "N0CALL-10");
  store.WriteProfileString(kSettingsSection, "APRSRVPASSWORD", "13023");
  store.WriteProfileInt(kSettingsSection, "IGATERULES", 1);
  frame->station().ConnectAprsServer();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window.aprsState().text() == QStringLiteral("APRS-IS: on, verified"); },
      kWaitMs));
}

TEST_F(StationStatisticsWindowTest, HeardStationsSortByTheClickedHeaderAndFilterByCall) {
  Hear(0, "K1AAA>APRS,WIDE2-2:>first");
  clock.Advance(60'000);
  Hear(0, "W2BBB>APRS,N0DIGI*,WIDE2-1:>second");
  clock.Advance(60'000);
  Hear(1, "N3CCC>APRS:>third");
  clock.Advance(60'000);
  Hear(0, "K1AAA>APRS,WIDE2-2:>first again");
  StationStatisticsWindow& window = Open();
  ShowHeardTab(window);
  QTableView& table = window.heardView();
  using Col = HeardTableModel;

  // Most recently heard first, each with its port, count and how it came.
  EXPECT_EQ(Column(table, Col::kCall), (QStringList{"K1AAA", "N3CCC", "W2BBB"}));
  EXPECT_EQ(Column(table, Col::kPort), (QStringList{"Port1", "Port2", "Port1"}));
  EXPECT_EQ(Column(table, Col::kCount), (QStringList{"2", "1", "1"}));
  EXPECT_EQ(Column(table, Col::kDirectVia), (QStringList{"direct", "direct", "via N0DIGI"}));
  EXPECT_EQ(table.model()->index(2, Col::kLastPath).data().toString(),
            QStringLiteral("N0DIGI*,WIDE2-1"));
  EXPECT_EQ(table.model()->index(0, Col::kLastHeard).data().toString(),
            QDateTime::fromMSecsSinceEpoch(clock.epochMs).toString(QStringLiteral("HH:mm:ss")));

  const struct {
    int column;
    QStringList calls;  // after the click
  } kClicks[] = {
      {Col::kCall, {"K1AAA", "N3CCC", "W2BBB"}},
      {Col::kCall, {"W2BBB", "N3CCC", "K1AAA"}},   // the same header again turns it round
      {Col::kCount, {"K1AAA", "N3CCC", "W2BBB"}},  // busiest first, ties by call
      {Col::kPort, {"K1AAA", "W2BBB", "N3CCC"}},
      {Col::kDirectVia, {"K1AAA", "N3CCC", "W2BBB"}},
      {Col::kLastHeard, {"K1AAA", "N3CCC", "W2BBB"}},  // latest first
  };
  for (const auto& click : kClicks) {
    ClickHeader(table, click.column);
    EXPECT_EQ(Column(table, Col::kCall), click.calls) << "column " << click.column;
  }

  QTest::keyClicks(&window.callFilter(), "bb");
  EXPECT_EQ(Column(table, Col::kCall), QStringList{"W2BBB"});
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("heardCount"))->text(),
            QStringLiteral("1 of 3 stations"));
  window.callFilter().clear();
  EXPECT_EQ(Column(table, Col::kCall).size(), 3);

  // A selected station stays selected while others arrive and move it down.
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                    table.visualRect(table.model()->index(0, Col::kCall)).center());
  ASSERT_EQ(table.currentIndex().data().toString(), QStringLiteral("K1AAA"));
  clock.Advance(60'000);
  Hear(1, "AB1DEF>APRS:>new");
  frame->station().Tick();
  EXPECT_EQ(Column(table, Col::kCall), (QStringList{"AB1DEF", "K1AAA", "N3CCC", "W2BBB"}));
  const QModelIndexList selected = table.selectionModel()->selectedRows(Col::kCall);
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.front().data().toString(), QStringLiteral("K1AAA"));
}

TEST_F(StationStatisticsWindowTest, TenThousandStationsLoadSortAndFilter) {
  constexpr int kStations = 10'000;
  HeardList& heard = *view().heardOnPort(0);
  char call[16];
  for (int i = 0; i < kStations; ++i) {
    std::snprintf(call, sizeof call, "K%05d", i);
    heard.NoteLine(call, "WIDE1-1,WIDE2-1", ">x", clock.epochMs + i);
  }
  ASSERT_EQ(heard.size(), static_cast<std::size_t>(kStations));
  StationStatisticsWindow& window = Open();
  // The keyboard starts in the counters' table; Ctrl+Tab goes on to the next tab.
  ASSERT_EQ(window.focusWidget(), &window.counterView());
  QTest::keyClick(&window.counterView(), Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(window.tabs().currentIndex(), 1);
  QTableView& table = window.heardView();
  ASSERT_EQ(table.model()->rowCount(), kStations);
  EXPECT_EQ(table.model()->index(0, 0).data().toString(), QStringLiteral("K09999"));

  // One station heard again moves to the top; the rest stay.
  heard.NoteLine("K00000", "WIDE1-1", ">x", clock.epochMs + kStations);
  frame->station().Tick();
  EXPECT_EQ(table.model()->rowCount(), kStations);
  EXPECT_EQ(table.model()->index(0, 0).data().toString(), QStringLiteral("K00000"));
  EXPECT_EQ(table.model()->index(1, 0).data().toString(), QStringLiteral("K09999"));

  ClickHeader(table, HeardTableModel::kCall);
  EXPECT_EQ(table.model()->index(kStations - 1, 0).data().toString(), QStringLiteral("K09999"));
  QTest::keyClicks(&window.callFilter(), "K0999");
  EXPECT_EQ(table.model()->rowCount(), 10);
}

}  // namespace
}  // namespace kelvarin
