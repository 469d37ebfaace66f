#include "desktop/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "desktop/AppIcon.h"
#include "desktop/AprsStatusText.h"
#include "desktop/DesktopApp.h"
#include "desktop/HelpPage.h"
#include "desktop/TrayIcon.h"
#include "desktop/WindowLayout.h"
#include "desktop/statistics/StationStatisticsWindow.h"
#include "monitor/MonitorArea.h"
#include "station/Station.h"

namespace kelvarin {

namespace {

constexpr char kEngineRetryText[] = "Failed to connect to TQV Packet Engine\nTry again?";

// How long start-up waits for the first engine connect before the window
// appears regardless; a refused connect settles at once.
constexpr int kSlowConnectShowMs = 5000;

}  // namespace

MainWindow::MainWindow(SettingsStore& store, Clock& clock, const DesktopApp& app, QWidget* parent)
    : QMainWindow(parent),
      store_(store),
      app_(app),
      toolBar_(new QToolBar(QStringLiteral("Toolbar"), this)),
      engineStatus_(new QLabel(this)),
      aprsStatus_(new QLabel(this)),
      transmitWarning_(new QLabel(this)),
      monitors_(new MonitorArea(store, this)),
      openUrl_(DesktopUrlOpener()),
      programDir_(QCoreApplication::applicationDirPath()),
      serverDialog_([](QWidget*) { return true; }) {
  setWindowTitle(DesktopApp::Title());
  setWindowIcon(AppIcon());
  resize(800, 600);

  // Bars first, then their stored layout and the window's placement.
  toolBar_->setObjectName(QStringLiteral("mainToolBar"));
  addToolBar(Qt::TopToolBarArea, toolBar_);
  actions_ = CreateFrameActions(*this, *toolBar_);
  // The bar's own button for commands that do not fit has no text; assistive
  // tools list it even while it is hidden.
  for (QToolButton* button : toolBar_->findChildren<QToolButton*>()) {
    if (!button->defaultAction() && button->accessibleName().isEmpty()) {
      button->setAccessibleName(tr("More Commands"));
    }
  }
  statusBar()->showMessage(tr("Ready"));
  // The warning takes the room the messages leave and is clipped there; its
  // tool tip holds every line in full.
  transmitWarning_->setObjectName(QStringLiteral("transmitWarning"));
  transmitWarning_->setAccessibleName(tr("Transmit warning"));
  transmitWarning_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
  transmitWarning_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  transmitWarning_->hide();
  statusBar()->addWidget(transmitWarning_, 1);
  statusBar()->addPermanentWidget(engineStatus_);
  statusBar()->addPermanentWidget(aprsStatus_);
  RestoreWindowLayout(*this, store_);

  // The tab strip and the two fixed monitors, "All" selected.
  setCentralWidget(monitors_);
  monitors_->CreateFixedMonitors();

  station_ =
      std::make_unique<Station>(store_, *monitors_, clock, Station::ConnectFailurePolicy::AskUser);
  ConnectCommands();
  ConnectStation();
  SetPropertySheet(nullptr);
  SyncChecks();
}

MainWindow::~MainWindow() {
  Shutdown();
  // The station goes before the monitors it writes to; nothing it says on
  // the way out reaches this half-destroyed window.
  station_->disconnect(this);
  // The statistics window reads the station: it goes first.
  delete statistics_;
  statistics_ = nullptr;
  station_.reset();
}

void MainWindow::Start() {
  station_->Start();
  tray_ = std::make_unique<TrayIcon>(app_);
  connect(tray_.get(), &TrayIcon::showWindowRequested, this, &MainWindow::ShowFromTray);
  SyncChecks();
}

void MainWindow::StartAndShow() {
  showPending_ = true;
  Start();
  QTimer::singleShot(kSlowConnectShowMs, this, [this] {
    // Never behind an open retry box: answering it shows the window.
    if (!retryBoxOpen_) ShowIfPending();
  });
}

void MainWindow::ShowIfPending() {
  if (!showPending_ || shutDown_) return;
  showPending_ = false;
  show();
}

void MainWindow::SetPropertySheet(std::function<void(QWidget*)> sheet) {
  propertySheet_ = std::move(sheet);
  // Until the property pages exist the command is there but greyed.
  actions_.properties->setEnabled(static_cast<bool>(propertySheet_));
}

void MainWindow::ConnectCommands() {
  connect(actions_.properties, &QAction::triggered, this, [this] {
    if (!propertySheet_) return;
    propertySheet_(this);
    // Confirmed or cancelled, the station reads its settings again.
    station_->ReloadSettings();
  });
  connect(actions_.sendReport, &QAction::triggered, this, [this] { SendReport(this, openUrl_); });
  connect(actions_.exit, &QAction::triggered, this, &QWidget::close);

  connect(actions_.menuBar, &QAction::toggled, menuBar(), &QWidget::setVisible);
  connect(actions_.toolBar, &QAction::toggled, toolBar_, &QWidget::setVisible);
  connect(toolBar_, &QToolBar::visibilityChanged, actions_.toolBar, &QAction::setChecked);
  connect(actions_.statusBar, &QAction::toggled, statusBar(), &QWidget::setVisible);
  connect(actions_.statistics, &QAction::triggered, this, &MainWindow::ShowStatistics);

  connect(actions_.sendBeacon, &QAction::triggered, this, [this] { station_->SendBeaconsNow(); });
  connect(actions_.connectEngine, &QAction::triggered, this, [this] {
    station_->ConnectEngine();
    SyncChecks();
  });
  connect(actions_.connectAprsServer, &QAction::triggered, this, &MainWindow::OnConnectAprsServer);
  connect(actions_.about, &QAction::triggered, this, [this] { app_.ShowAbout(this); });
  connect(actions_.help, &QAction::triggered, this, &MainWindow::OnHelp);
}

void MainWindow::ConnectStation() {
  connect(station_.get(), &Station::engineConnectionChanged, this, &MainWindow::SyncChecks);
  connect(station_.get(), &Station::aprsClientChanged, this, &MainWindow::SyncChecks);
  connect(station_.get(), &Station::portsChanged, this, &MainWindow::OnPortsChanged);
  connect(station_.get(), &Station::engineConnected, this, &MainWindow::ShowIfPending);
  connect(station_.get(), &Station::transmitWarningsChanged, this,
          &MainWindow::ShowTransmitWarnings);
  // Queued: the box runs its own event loop, which must not start inside
  // the socket's signal that reported the failure.
  connect(station_.get(), &Station::engineConnectFailed, this, &MainWindow::ShowEngineRetryBox,
          Qt::QueuedConnection);
}

void MainWindow::SyncChecks() {
  const bool engine = station_->hasEngineConnection();
  const bool aprs = station_->hasAprsClient();
  actions_.connectEngine->setChecked(engine);
  actions_.connectAprsServer->setChecked(aprs);
  actions_.menuBar->setChecked(menuBar()->isVisibleTo(this));
  actions_.toolBar->setChecked(toolBar_->isVisibleTo(this));
  actions_.statusBar->setChecked(statusBar()->isVisibleTo(this));
  engineStatus_->setText(engine ? tr("Packet engine: on") : tr("Packet engine: off"));
  aprsStatus_->setText(AprsStatusText(*station_));
}

void MainWindow::ShowEngineRetryBox() {
  if (shutDown_) return;
  if (station_->hasEngineConnection()) {
    ShowIfPending();
    return;
  }
  QMessageBox box(QMessageBox::Information, DesktopApp::Title(),
                  QString::fromLatin1(kEngineRetryText), QMessageBox::Yes | QMessageBox::No, this);
  retryBoxOpen_ = true;
  const bool retry = box.exec() == QMessageBox::Yes;
  retryBoxOpen_ = false;
  // Yes tries again, and at start-up the window waits for that attempt too;
  // No runs the station without an engine (the command connects later).
  if (retry) {
    station_->RetryEngineConnect();
  } else {
    ShowIfPending();
  }
  SyncChecks();
}

void MainWindow::OnPortsChanged(int firstNewPort) {
  monitors_->AddPortMonitors(station_->core().portNames().descriptions, firstNewPort);
}

void MainWindow::ShowTransmitWarnings(const QStringList& warnings) {
  transmitWarning_->setVisible(!warnings.isEmpty());
  // The status bar paints its message over the widgets beside it: the
  // warning takes the place of "Ready" while it shows, and gives it back.
  if (warnings.isEmpty()) {
    if (statusBar()->currentMessage().isEmpty()) statusBar()->showMessage(tr("Ready"));
    return;
  }
  statusBar()->clearMessage();
  transmitWarning_->setText(
      warnings.size() == 1
          ? warnings.front()
          : tr("%1 (and %n more)", nullptr, int(warnings.size() - 1)).arg(warnings.front()));
  transmitWarning_->setToolTip(warnings.join(QLatin1Char('\n')));
}

void MainWindow::OnConnectAprsServer() {
  if (station_->hasAprsClient()) {
    station_->DisconnectAprsServer();
  } else if (serverDialog_(this)) {
    station_->ConnectAprsServer();
  }
  SyncChecks();
}

// One statistics window, made on first use and kept: opened again it comes
// to the front with its tab, sort order and filter as they were left.
void MainWindow::ShowStatistics() {
  if (!statistics_) statistics_ = new StationStatisticsWindow(*station_, this);
  statistics_->show();
  statistics_->raise();
  statistics_->activateWindow();
}

void MainWindow::OnHelp() {
  OpenHelpPage(this, HelpPageCandidates(QDir::currentPath(), programDir_), openUrl_);
}

QMenu* MainWindow::createPopupMenu() {
  // Right-clicking a bar offers all three bars, so a hidden menu bar can come back.
  auto* menu = new QMenu(this);
  menu->addAction(actions_.menuBar);
  menu->addAction(actions_.toolBar);
  menu->addAction(actions_.statusBar);
  return menu;
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Minimised, the window leaves the task bar and waits in the tray; only
  // where there is a tray, or it could never come back.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_ && tray_->available()) {
    QTimer::singleShot(0, this, &QWidget::hide);
  }
}

void MainWindow::ShowFromTray() {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  Shutdown();
  event->accept();
}

// The bars and the placement are saved, the engine connection ends, the
// tray icon goes; the monitors save their pane heights as they are destroyed.
void MainWindow::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  SaveWindowLayout(*this, store_);
  if (statistics_) statistics_->close();
  station_->Shutdown();
  if (tray_) tray_->Remove();
}

}  // namespace kelvarin
