// kelvarin-sim: a packet engine simulator for the demo, tests and benchmarks.

#include <QCoreApplication>

#include "app/SignalWatcher.h"
#include "sim/SimApp.h"
#include "sim/SimOptions.h"

int main(int argc, char** argv) {
  // Before the application object starts any thread: see SignalWatcher.
  kelvarin::SignalWatcher::BlockWatchedSignals();
  QCoreApplication app(argc, argv);
  int exitCode = 0;
  std::optional<kelvarin::sim::SimOptions> options =
      kelvarin::sim::ParseSimOptions(QCoreApplication::arguments(), exitCode);
  if (!options) return exitCode;
  // SIGINT and SIGTERM end the event loop in order, as they do the station;
  // the simulator has nothing to reload or send on SIGHUP and SIGUSR1.
  kelvarin::SignalWatcher watcher;
  QObject::connect(&watcher, &kelvarin::SignalWatcher::terminateRequested, &app,
                   &QCoreApplication::quit);
  kelvarin::sim::SimApp sim(std::move(*options));
  if (!sim.Start()) return 1;
  const int code = QCoreApplication::exec();
  std::fflush(stdout);
  return code;
}
