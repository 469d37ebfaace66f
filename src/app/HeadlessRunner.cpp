#include "app/HeadlessRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "app/SignalWatcher.h"
#include "httpstatus/StationStatus.h"
#include "monitor/ConsoleMonitorSink.h"
#include "monitor/ConsoleVerdictSink.h"
#include "monitor/MonitorBlockFilter.h"
#include "settings/IniSettingsStore.h"
#include "station/Station.h"
#include "station/StationReport.h"
#include "station/SystemClock.h"

namespace kelvarin {

namespace {

MonitorBlockFilter::Mode FilterMode(const HeadlessOptions& options) {
  if (options.verdictsOnly) return MonitorBlockFilter::Mode::None;
  return options.monitorOnce ? MonitorBlockFilter::Mode::Once : MonitorBlockFilter::Mode::All;
}

}  // namespace

int RunHeadless(const QString& settingsPath, const HeadlessOptions& options) {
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
  ConsoleMonitorSink console(
      stdout,
      [&stationPtr](int monitorNumber) -> std::string {
        return stationPtr ? stationPtr->core().MonitorName(monitorNumber) : std::string("All");
      },
      LoadMonitorSettings(store));
  MonitorBlockFilter monitor(console, FilterMode(options));
  // A text held back for "once" goes out when the event loop turns over, if
  // nothing else has let it out by then.
  QTimer heldFlush;
  heldFlush.setSingleShot(true);
  heldFlush.setInterval(0);
  QObject::connect(&heldFlush, &QTimer::timeout, [&monitor] { monitor.Flush(); });
  monitor.SetHeldHandler([&heldFlush] {
    if (!heldFlush.isActive()) heldFlush.start();
  });

  ConsoleVerdictSink verdicts([&console](std::string text) { console.WriteText(std::move(text)); },
                              &monitor);
  Station station(store, monitor, clock, Station::ConnectFailurePolicy::RetryQuietly);
  stationPtr = &station;
  station.core().view().AddSink(&verdicts);
  station.SetSettingsFileName(settingsPath.toLocal8Bit().toStdString());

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
  QObject::connect(&watcher, &SignalWatcher::statsRequested, &station, [&station, &verdicts] {
    const OperatorView& view = station.core().view();
    verdicts.Write(FormatStationReport(view, view.Now().epochMs));
  });

  station.Start();
  StationStatus status(station, store);
  status.Start();
  const int code = QCoreApplication::exec();
  monitor.Flush();
  station.core().view().RemoveSink(&verdicts);
  std::fflush(stdout);
  return code;
}

}  // namespace kelvarin
