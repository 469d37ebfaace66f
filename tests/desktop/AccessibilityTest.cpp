// Every window as a screen reader sees it: each control that takes the
// focus (or is a button, shown or not) carries a name, as Qt's accessibility
// layer reports it, so a label's buddy counts and a page added later with an
// unnamed field fails here.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "desktop/AboutBox.h"
#include "desktop/AccessibleComboBox.h"
#include "desktop/DesktopApp.h"
#include "desktop/MainWindow.h"
#include "desktop/properties/AliasDialog.h"
#include "desktop/properties/ColorButton.h"
#include "desktop/properties/ColorPalette.h"
#include "desktop/properties/CrossDigiPage.h"
#include "desktop/properties/FilterDialog.h"
#include "desktop/properties/MonitorPage.h"
#include "desktop/properties/PropertySheet.h"
#include "desktop/properties/ServerDialog.h"
#include "desktop/properties/StationPage.h"
#include "desktop/statistics/StationStatisticsWindow.h"
#include "monitor/MonitorArea.h"
#include "settings/MemorySettingsStore.h"
#include "sim/SimEngine.h"
#include "station/Station.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

// Upper bound in milliseconds for each wait on engine-driven state, so a missing monitor or window
// fails the test instead of hanging it.
constexpr int kWaitMs = 5000;

// Roles that CollectUnnamed treats as buttons, which must carry a name even while invisible; any
// other role, such as an edit field or a list, is judged only by whether it is focusable and
// shown.
bool IsButton(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
      return true;
    default:
      return false;
  }
}

// Label for one step of the path in a failure line: the class name, plus "#" and the object name
// when one is set; a node with no QObject behind it, such as a table cell, is shown as its numeric
// role instead.
QString Describe(QAccessibleInterface* iface) {
  QString text = QStringLiteral("role %1").arg(static_cast<int>(iface->role()));
  if (QObject* object = iface->object()) {
    text = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty()) text += QLatin1Char('#') + object->objectName();
  }
  return text;
}

// Controls a user meets without a name: focusable ones that are on show,
// and buttons whether shown or not (assistive tools list hidden ones too).
void CollectUnnamed(QAccessibleInterface* iface, bool hidden, const QString& path,
                    QStringList& unnamed, int depth = 0) {
  // A null child is dropped here rather than at the call site, and the depth cap of 50 ends the
  // walk on a tree that never bottoms out.
  if (!iface || depth > 50) return;
  const QAccessible::State state = iface->state();
  // Invisibility is inherited, so a focusable field on a page that is not on show is not asked for
  // a name even if its own state says visible.
  hidden = hidden || state.invisible;
  // Each step appends "/" and the node's label to its parent's path, so a reported line leads from
  // the window title down to the control.
  const QString here = path + QLatin1Char('/') + Describe(iface);
  const bool control = (state.focusable && !hidden) || IsButton(iface->role());
  // A name of only spaces counts as missing, because it is trimmed before the emptiness check.
  if (control && iface->text(QAccessible::Name).trimmed().isEmpty()) unnamed << here;
  // Children are walked even below a hidden or unnamed node, so one faulty container does not mask
  // faults beneath it.
  for (int i = 0; i < iface->childCount(); ++i) {
    CollectUnnamed(iface->child(i), hidden, here, unnamed, depth + 1);
  }
}

// One line per unnamed control, empty when there is none.
std::string Unnamed(QWidget* window) {
  // The walk starts at the window's own interface with hidden false, so the window is judged by
  // the same rule as its controls.
  QStringList unnamed;
  CollectUnnamed(QAccessible::queryAccessibleInterface(window), false, window->windowTitle(),
                 unnamed);
  // Joined by newlines, so a failed comparison with "" prints every offender at once.
  return unnamed.join(QLatin1Char('\n')).toStdString();
}

// The name a screen reader would announce, not the widget's text, so a buddy label or an
// accessible name set on the widget counts.
QString NameOf(QObject* object) {
  return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}

// An ASSERT inside a void helper returns only from the helper; the calling test goes on, though
// the failure is still recorded.
void Show(QWidget* window) {
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

class AccessibilityTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, before any test builds a window, so every combo box the tests
  // create is made after it.
  static void SetUpTestSuite() { InstallAccessibleComboBoxes(); }
  // Points the desktop at the simulated engine on loopback; tests that start the engine listening
  // rewrite the port afterwards, since Listen(0) picks a new one.
  void SetUp() override {
    store.WriteProfileString(kSettingsSection, "ComputerName", "127.0.0.1");
    store.WriteProfileInt(kSettingsSection, "Port", engine.serverPort());
  }

  // Declared first, so it exists before SetUp asks it for its port.
  sim::SimEngine engine;
  MemorySettingsStore store;
  test::FixedClock clock;
  DesktopApp app{"May 31 2006"};
  // Two ports give four monitors in the main window and 4 + 6 × 2 = 16 pages in the property
  // sheet.
  const std::vector<std::string> ports{"Port1 144.800 MHz", "Port2 430.500 MHz"};
};

TEST_F(AccessibilityTest, MainWindowWithItsPortMonitorsNamesEveryControl) {
  for (const std::string& port : ports) engine.AddPort(port);
  ASSERT_TRUE(engine.Listen(0));
  store.WriteProfileInt(kSettingsSection, "Port", engine.serverPort());
  MainWindow frame(store, clock, app);
  frame.StartAndShow();
  // Four monitors exist only once the engine's port list has come back, so the walk below also
  // covers the port tabs.
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame.monitors().monitorCount() == 4; }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  EXPECT_EQ(Unnamed(&frame), "");
  // The tool bar's button for commands that do not fit, hidden until then.
  auto* extension =
      frame.findChild<QToolBar*>()->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
  // The object name is Qt's own; the ASSERT stops the test if the tool bar has no such child.
  ASSERT_TRUE(extension);
  EXPECT_FALSE(NameOf(extension).isEmpty());
}

TEST_F(AccessibilityTest, EveryPageOfThePropertySheetNamesEveryControl) {
  PropertySheet sheet(store, ports);
  Show(&sheet);
  int pages = 0;
  // Selecting each tree item brings up its page before the whole sheet is walked; the title goes
  // with each failure so the failing page is named.
  for (QTreeWidgetItemIterator it(sheet.Tree()); *it; ++it) {
    sheet.Tree()->setCurrentItem(*it);
    const QString title = (*it)->text(0);
    // Items with no page of their own are still walked but are not counted.
    if (sheet.CurrentPage()) ++pages;
    EXPECT_EQ(Unnamed(&sheet), "") << title.toStdString();
  }
  // Four general pages plus six per port; with the two ports here, 4 + 6 × 2 = 16.
  EXPECT_EQ(pages, 4 + 6 * static_cast<int>(ports.size()));

  // The tree's hidden column header is not "1".
  QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(sheet.Tree());
  for (int i = 0; i < tree->childCount(); ++i) {
    // The check only runs when a column header is among the tree's children; with none, the loop
    // passes silently.
    if (tree->child(i)->role() == QAccessible::ColumnHeader) {
      EXPECT_EQ(tree->child(i)->text(QAccessible::Name), QStringLiteral("Pages"));
    }
  }

  // Lists are named by their label, not by the entry chosen in them.
  ASSERT_TRUE(sheet.SelectTitle(QStringLiteral("Port1::Station")));
  auto* station = qobject_cast<StationPage*>(sheet.CurrentPage());
  ASSERT_TRUE(station);
  QStringList phgNames;
  // The first four PHG lists; each name must differ from the entry shown while the Value text
  // carries that entry, so a reader hears the label and then the choice.
  for (int i = 0; i < 4; ++i) phgNames << NameOf(station->PhgList(i));
  EXPECT_EQ(phgNames.front(), QStringLiteral("Power"));
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(phgNames[i], station->PhgList(i)->currentText());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(station->PhgList(i))->text(QAccessible::Value),
              station->PhgList(i)->currentText());
  }

  // The page's own port is greyed and reported as not available.
  ASSERT_TRUE(sheet.SelectTitle(QStringLiteral("Port2::Cross Digi")));
  auto* cross = qobject_cast<CrossDigiPage*>(sheet.CurrentPage());
  ASSERT_TRUE(cross);
  std::vector<bool> disabled;
  // The boxes follow port order, so on Port2's page Port1's box stays enabled and Port2's own box
  // is disabled, giving {false, true}.
  for (QCheckBox* box : cross->PortBoxes()) {
    disabled.push_back(QAccessible::queryAccessibleInterface(box)->state().disabled);
  }
  EXPECT_EQ(disabled, (std::vector<bool>{false, true}));
}

// Both tabs of the statistics window with rows in their tables.
TEST_F(AccessibilityTest, StatisticsWindowNamesEveryControl) {
  for (const std::string& port : ports) engine.AddPort(port);
  ASSERT_TRUE(engine.Listen(0));
  store.WriteProfileInt(kSettingsSection, "Port", engine.serverPort());
  MainWindow frame(store, clock, app);
  frame.StartAndShow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame.monitors().monitorCount() == 4; }, kWaitMs));
  // One heard line on port 0, stamped with the fixed clock, so the heard table has a row for the
  // walk to reach.
  frame.station().core().view().heardOnPort(0)->NoteLine("N0CALL-9", "WIDE2-1", ">hi",
                                                         clock.epochMs);
  frame.actions().statistics->trigger();
  StationStatisticsWindow& window = *frame.statisticsWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Showing zero counters puts rows in the counter table, so its cells are walked too.
  window.showZeroCounters().setChecked(true);
  EXPECT_EQ(Unnamed(&window), "");
  EXPECT_EQ(NameOf(&window.counterView()), QStringLiteral("Counters"));
  // The tab that was hidden on the first pass is now shown; its controls were skipped before as
  // inherited-hidden, so the walk is repeated.
  window.tabs().setCurrentIndex(1);
  EXPECT_EQ(Unnamed(&window), "");
  EXPECT_EQ(NameOf(&window.callFilter()), QStringLiteral("Call:"));
  EXPECT_EQ(NameOf(&window.heardView()), QStringLiteral("Heard stations"));
}

TEST_F(AccessibilityTest, EveryDialogNamesEveryControl) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The list's path inside an empty temporary directory; the file is not created here.
  const std::filesystem::path serverList =
      dir.filePath(QStringLiteral("APRServe.txt")).toStdString();
  {
    ServerDialog dialog(store, serverList);
    Show(&dialog);
    EXPECT_EQ(Unnamed(&dialog), "");
    EXPECT_EQ(NameOf(dialog.Servers()), QStringLiteral("Server"));
    // The editable list's line edit is a focusable child of its own and must carry the same name
    // as the list.
    EXPECT_EQ(NameOf(dialog.Servers()->lineEdit()), QStringLiteral("Server"));
  }
  AliasDialog alias;
  FilterDialog filter;
  AboutBox about(app.version());
  ColorPalette palette(QStringLiteral("My Color"), 0);
  QColorDialog colors;
  QMessageBox box(QMessageBox::Information, DesktopApp::Title(), QStringLiteral("Try again?"),
                  QMessageBox::Yes | QMessageBox::No);
  // Shown and hidden one at a time, so only one dialog is on screen for each walk; the class name
  // goes with a failure to say which dialog failed.
  for (QWidget* dialog :
       std::initializer_list<QWidget*>{&alias, &filter, &about, &palette, &colors, &box}) {
    Show(dialog);
    EXPECT_EQ(Unnamed(dialog), "") << dialog->metaObject()->className();
    dialog->hide();
  }
}

// The palette behind a colour button is a window of its own while open, so
// it is on the accessibility tree, and each of its swatches has a name.
TEST_F(AccessibilityTest, ColourPaletteIsOnTheTreeWhileOpenWithNamedSwatches) {
  ColorButton button(QStringLiteral("My Color"));
  Show(&button);
  bool listed = false;
  QStringList names;
  // Fires inside the palette's modal loop, which the key click below starts; the lambda inspects
  // the palette and rejects it so that keyClick can return.
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_TRUE(modal);
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; i < application->childCount(); ++i) {
      // The application's children are its top-level windows; the palette counts as listed only if
      // one of them is the modal widget itself.
      listed = listed || application->child(i)->object() == modal;
    }
    for (QPushButton* swatch : modal->findChildren<QPushButton*>()) {
      // Swatches are the buttons with no text, so labelled buttons such as OK are left out.
      if (swatch->text().isEmpty()) names << NameOf(swatch);
    }
    qobject_cast<QDialog*>(modal)->reject();
  });
  QTest::keyClick(&button, Qt::Key_Space);
  EXPECT_TRUE(listed);
  EXPECT_EQ(names.size(), ColorPalette::kSwatchCount);
  // The count must survive dropping duplicates and empty names, so every swatch name is distinct
  // and non-empty; two swatches with the same name would leave one fewer.
  names.removeDuplicates();
  names.removeAll(QString());
  EXPECT_EQ(names.size(), ColorPalette::kSwatchCount);
}

}  // namespace
}  // namespace kelvarin
