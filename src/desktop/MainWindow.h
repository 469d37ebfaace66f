#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

#include "desktop/MainWindowActions.h"
#include "desktop/ReportMail.h"

class QLabel;
class QToolBar;

namespace kelvarin {

class DesktopApp;
class Clock;
class MonitorArea;
class SettingsStore;
class Station;
class StationStatisticsWindow;
class TrayIcon;

// The desktop program's main window: it owns the station and draws it. The
// menus, toolbar and status bar, the monitors on their tab strip, the retry
// box of a failed engine connect and the tray icon live here; everything the
// station does runs in Station.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow(SettingsStore& store, Clock& clock, const DesktopApp& app,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // The rest of start-up: engine connect, the tick, the tray icon, the
  // Internet-to-RF settings and, when so configured, the APRS-IS connect.
  void Start();
  // Start-up as the desktop program runs it: Start, and the window appears
  // once the first engine connect has settled: connected, or the retry box
  // answered No. A connect that neither succeeds nor fails within a few
  // seconds (an address that does not answer) shows the window anyway.
  void StartAndShow();

  Station& station() { return *station_; }
  MonitorArea& monitors() { return *monitors_; }
  const MainWindowActions& actions() const { return actions_; }
  // Null until "Station Statistics" first opened it.
  StationStatisticsWindow* statisticsWindow() const { return statistics_; }

  // Hooks for the pieces that open other windows, replaceable by tests and
  // by the dialogs as they arrive.
  void SetUrlOpener(UrlOpener open) { openUrl_ = std::move(open); }
  // The directory the installed help page is looked for from (the program's own).
  void SetProgramDir(QString dir) { programDir_ = std::move(dir); }
  // The APRS-IS server dialog: true when it ends with OK.
  void SetServerDialog(std::function<bool(QWidget*)> dialog) { serverDialog_ = std::move(dialog); }
  // The property sheet; the station rereads its settings when it closes.
  void SetPropertySheet(std::function<void(QWidget*)> sheet);

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  QMenu* createPopupMenu() override;

 private:
  void ConnectCommands();
  void ConnectStation();
  void ShowEngineRetryBox();
  void ShowIfPending();
  void OnPortsChanged(int firstNewPort);
  void ShowTransmitWarnings(const QStringList& warnings);
  void OnConnectAprsServer();
  void OnHelp();
  void ShowStatistics();
  void ShowFromTray();
  void Shutdown();
  void SyncChecks();

  SettingsStore& store_;
  const DesktopApp& app_;
  QToolBar* toolBar_;
  MainWindowActions actions_;
  QLabel* engineStatus_;
  QLabel* aprsStatus_;
  // Why a port transmits nothing or sends no position; hidden when all is well.
  QLabel* transmitWarning_;
  MonitorArea* monitors_;
  StationStatisticsWindow* statistics_ = nullptr;
  std::unique_ptr<Station> station_;
  std::unique_ptr<TrayIcon> tray_;
  UrlOpener openUrl_;
  QString programDir_;
  std::function<bool(QWidget*)> serverDialog_;
  std::function<void(QWidget*)> propertySheet_;
  bool shutDown_ = false;
  bool showPending_ = false;  // StartAndShow waits for the first connect
  bool retryBoxOpen_ = false;
};

}  // namespace kelvarin
