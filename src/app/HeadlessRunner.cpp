#include "app/HeadlessRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "app/SignalWatcher.h"
#include "httpstatus/StationStatus.h"
#include "monitor/ConsoleMonitorSink.h"
#include "settings/IniSettingsStore.h"
#include "station/Station.h"
#include "station/SystemClock.h"

namespace kelvarin {

int RunHeadless(const QString& settingsPath) {
  IniSettingsStore store(settingsPath);
  if (const auto& problem = store.loadProblem()) {
    // Running on defaults instead would put the wrong call on the air.
    std::fprintf(stderr, "kelvarin: cannot read the settings file %s: %s\n",
                 QFile::encodeName(settingsPath).constData(), problem->c_str());
    return 1;
  }
  store.SetWriteFailureHandler(
      [](const std::string& text) { std::fprintf(stderr, "kelvarin: %s\n", text.c_str()); });
  SystemClock clock;
  Station* stationPtr = nullptr;
  ConsoleMonitorSink monitor(
      stdout,
      [&stationPtr](int monitorNumber) -> std::string {
        return stationPtr ? stationPtr->core().MonitorName(monitorNumber) : std::string("All");
      },
      LoadMonitorSettings(store));
  Station station(store, monitor, clock, Station::ConnectFailurePolicy::RetryQuietly);
  stationPtr = &station;

  SignalWatcher watcher;
  QObject::connect(&watcher, &SignalWatcher::terminateRequested, qApp, [&station] {
    station.Shutdown();
    QCoreApplication::quit();
  });
  QObject::connect(&watcher, &SignalWatcher::beaconRequested, &station, &Station::SendBeaconsNow);
  QObject::connect(&watcher, &SignalWatcher::reloadRequested, &station, &Station::ReloadSettings);
  // The monitor lines go to standard output with the traffic; a port that
  // transmits nothing is worth a line where the operator looks for errors.
  QObject::connect(&station, &Station::transmitWarningsChanged, [](const QStringList& warnings) {
    for (const QString& warning : warnings)
      std::fprintf(stderr, "%s\n", warning.toLocal8Bit().constData());
    std::fflush(stderr);
  });

  station.Start();
  StationStatus status(station, store);
  status.Start();
  const int code = QCoreApplication::exec();
  std::fflush(stdout);
  return code;
}

}  // namespace kelvarin
