// kelvarin-sim: a packet engine simulator for the demo, tests and benchmarks.

#include <QCoreApplication>

#include "sim/SignalQuit.h"
#include "sim/SimApp.h"
#include "sim/SimOptions.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int exitCode = 0;
  std::optional<kelvarin::sim::SimOptions> options =
      kelvarin::sim::ParseSimOptions(QCoreApplication::arguments(), exitCode);
  if (!options) return exitCode;
  kelvarin::sim::SignalQuit signalQuit;
  kelvarin::sim::SimApp sim(std::move(*options));
  if (!sim.Start()) return 1;
  const int code = QCoreApplication::exec();
  std::fflush(stdout);
  return code;
}
