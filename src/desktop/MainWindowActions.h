#pragma once

class QAction;
class QMainWindow;
class QToolBar;

namespace kelvarin {

// The main window's commands, as the menus and the toolbar show them.
struct MainWindowActions {
  QAction* properties = nullptr;
  QAction* sendReport = nullptr;
  QAction* exit = nullptr;
  QAction* menuBar = nullptr;
  QAction* toolBar = nullptr;
  QAction* statusBar = nullptr;
  QAction* statistics = nullptr;
  QAction* sendBeacon = nullptr;
  QAction* connectEngine = nullptr;
  QAction* connectAprsServer = nullptr;
  QAction* about = nullptr;
  QAction* help = nullptr;
};

// Makes the commands, the menus File, View, Actions and Help in the
// window's menu bar, and the common commands on `toolBar`. The actions are
// also the window's own, so their shortcuts work with the menu bar hidden.
MainWindowActions CreateFrameActions(QMainWindow& window, QToolBar& toolBar);

}  // namespace kelvarin
