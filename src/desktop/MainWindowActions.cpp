#include "desktop/MainWindowActions.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace kelvarin {

namespace {

enum class Menu { File, View, Actions, Help };

struct CommandRow {
  QAction* MainWindowActions::*slot;
  Menu menu;
  const char* text;
  const char* objectName;
  bool checkable;
  bool onToolBar;
  QStyle::StandardPixmap icon;
  QKeySequence::StandardKey key;
  bool separatorBefore;
};

constexpr auto kNoIcon = QStyle::SP_CustomBase;

const CommandRow kCommands[] = {
    {&MainWindowActions::properties, Menu::File, "Properties...", "properties", false, true,
     QStyle::SP_FileDialogDetailedView, QKeySequence::Preferences, false},
    {&MainWindowActions::sendReport, Menu::File, "Send Report...", "sendReport", false, false, kNoIcon,
     QKeySequence::UnknownKey, false},
    {&MainWindowActions::exit, Menu::File, "E&xit", "exit", false, false, kNoIcon, QKeySequence::Quit,
     true},
    {&MainWindowActions::menuBar, Menu::View, "Menu Bar", "menuBar", true, false, kNoIcon,
     QKeySequence::UnknownKey, false},
    {&MainWindowActions::toolBar, Menu::View, "&Toolbar", "toolBar", true, false, kNoIcon,
     QKeySequence::UnknownKey, false},
    {&MainWindowActions::statusBar, Menu::View, "&Status Bar", "statusBar", true, false, kNoIcon,
     QKeySequence::UnknownKey, false},
    {&MainWindowActions::statistics, Menu::View, "Station Statistics", "stationStatistics", false,
     true, QStyle::SP_FileDialogListView, QKeySequence::UnknownKey, true},
    {&MainWindowActions::sendBeacon, Menu::Actions, "Send Beacon", "sendBeacon", false, true,
     QStyle::SP_ArrowUp, QKeySequence::UnknownKey, false},
    {&MainWindowActions::connectEngine, Menu::Actions, "Connect to Packet Engine", "connectEngine", true,
     true, QStyle::SP_DriveNetIcon, QKeySequence::UnknownKey, false},
    {&MainWindowActions::connectAprsServer, Menu::Actions, "Connect to APRS Server...",
     "connectAprsServer", true, true, QStyle::SP_ComputerIcon, QKeySequence::UnknownKey, false},
    {&MainWindowActions::about, Menu::Help, "&About Kelvarin...", "about", false, true,
     QStyle::SP_MessageBoxInformation, QKeySequence::UnknownKey, false},
    {&MainWindowActions::help, Menu::Help, "Help", "help", false, true, QStyle::SP_DialogHelpButton,
     QKeySequence::HelpContents, false},
};

const char* const kMenuTitles[] = {"&File", "&View", "&Actions", "&Help"};

// "E&xit" -> "Exit", "Properties..." -> "Properties".
QString PlainText(QString text) {
  text.remove(QLatin1Char('&'));
  if (text.endsWith(QStringLiteral("..."))) text.chop(3);
  return text;
}

}  // namespace

MainWindowActions CreateFrameActions(QMainWindow& window, QToolBar& toolBar) {
  MainWindowActions actions;
  QMenu* menus[std::size(kMenuTitles)];
  for (std::size_t i = 0; i < std::size(kMenuTitles); ++i) {
    menus[i] = window.menuBar()->addMenu(QString::fromLatin1(kMenuTitles[i]));
  }
  QStyle* style = window.style();
  Menu lastToolBarMenu = Menu::File;
  for (const CommandRow& row : kCommands) {
    auto* action = new QAction(QString::fromLatin1(row.text), &window);
    action->setObjectName(QString::fromLatin1(row.objectName));
    action->setCheckable(row.checkable);
    if (row.key != QKeySequence::UnknownKey) action->setShortcuts(row.key);
    if (row.icon != kNoIcon) action->setIcon(style->standardIcon(row.icon));
    // The tool bar shows only icons: the command's text explains each one,
    // as a tool tip and in the status bar while the pointer rests on it.
    const QString tip = PlainText(action->text());
    action->setToolTip(tip);
    action->setStatusTip(tip);
    QMenu* menu = menus[static_cast<int>(row.menu)];
    if (row.separatorBefore) menu->addSeparator();
    menu->addAction(action);
    window.addAction(action);
    if (row.onToolBar) {
      if (row.menu != lastToolBarMenu && !toolBar.actions().isEmpty()) toolBar.addSeparator();
      lastToolBarMenu = row.menu;
      toolBar.addAction(action);
    }
    actions.*row.slot = action;
  }
  // The way back when the menu bar is hidden (the toolbar's menu offers it too).
  actions.menuBar->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
  return actions;
}

}  // namespace kelvarin
