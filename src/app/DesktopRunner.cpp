#include "app/DesktopRunner.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "desktop/AccessibleComboBox.h"
#include "desktop/DesktopApp.h"
#include "desktop/MainWindow.h"
#include "settings/IniSettingsStore.h"
#include "app/SignalWatcher.h"
#include "desktop/SplashWindow.h"
#include "station/Station.h"
#include "station/SystemClock.h"
#include "desktop/properties/ServerDialog.h"
#include "desktop/properties/PropertySheet.h"
#include "httpstatus/StationStatus.h"

namespace kelvarin {

int RunDesktop(const QString& settingsPath) {
  DesktopApp app;
  InstallAccessibleComboBoxes();
  DesktopApp::SetCompanyKey();
  IniSettingsStore store(settingsPath);
  if (const auto& problem = store.loadProblem()) {
    // Running on defaults instead would put the wrong call on the air.
    QMessageBox::critical(nullptr, DesktopApp::Title(),
                          QStringLiteral("The settings file %1 cannot be read (%2).\n\n"
                                         "Kelvarin stops rather than run without its settings.")
                              .arg(settingsPath, QString::fromLocal8Bit(problem->c_str())));
    return 1;
  }
  SystemClock clock;

  // The splash shows itself for five seconds; start-up does not wait.
  ShowSplash(app.version());
  MainWindow frame(store, clock, app);
  // The property sheet shows a page group per port record; the frame reloads
  // the station's settings once the sheet is closed.
  frame.SetPropertySheet([&store, &frame](QWidget* parent) {
    OpenProperties(parent, store, frame.station().core().PortMonitorNames(), {});
  });
  frame.SetServerDialog([&store](QWidget* parent) { return RunServerDialog(parent, store); });
  // Applying the property sheet writes many keys; a full disk fails them
  // all, and one box says so.
  bool writeFailureShown = false;
  store.SetWriteFailureHandler([&frame, &writeFailureShown](const std::string& text) {
    if (writeFailureShown) return;
    writeFailureShown = true;
    QTimer::singleShot(
        0, &frame, [&frame, &writeFailureShown, message = QString::fromLocal8Bit(text.c_str())] {
          QMessageBox::warning(&frame, DesktopApp::Title(), message);
          writeFailureShown = false;
        });
  });
  // The retry box of an engine that is not running comes before the window.
  frame.StartAndShow();
  StationStatus status(frame.station(), store);
  status.Start();

  // A terminal's Ctrl-C or a service manager's SIGTERM closes the window the
  // ordinary way, so the shutdown is the same as from the menu.
  SignalWatcher watcher;
  // Quitting also ends a box that may be open (the retry box answers No).
  QObject::connect(&watcher, &SignalWatcher::terminateRequested, &frame, [&frame] {
    frame.close();
    QApplication::quit();
  });
  QObject::connect(&watcher, &SignalWatcher::beaconRequested, &frame,
                   [&frame] { frame.station().SendBeaconsNow(); });
  // Log rotation's signal. The desktop program reads its settings again when
  // the property sheet closes, so SIGHUP only starts the traffic log anew.
  QObject::connect(&watcher, &SignalWatcher::reloadRequested, &frame,
                   [&frame] { frame.station().ReopenTrafficLog(); });
  return QApplication::exec();
}

}  // namespace kelvarin
