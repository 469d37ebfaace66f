// The monitors of the desktop program at their line limit: the cost of one
// shown text once every pane trims, and the resident memory of the program
// with "All", "GateWay" and four port monitors full.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <memory>
#include <string>

#include "settings/MemorySettingsStore.h"
#include "monitor/MonitorArea.h"

namespace {

using namespace kelvarin;

constexpr int kPorts = 4;

QApplication& App() {
  static int argc = 1;
  static char name[] = "gui_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  static QApplication app(argc, argv);
  return app;
}

double ResidentMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').at(0).toDouble() / 1024;
  }
  return 0;
}

// A heard frame as the engine reports it, and the line of a digipeated one.
std::string HeardText(int port, int n) {
  return " " + std::to_string(port + 1) + ":Fm N0CALL-" + std::to_string(n % 16) +
         " To APRS Via WIDE1-1,WIDE2-2 <UI pid=F0 Len=38 >[12:34:56]\r"
         "!4903.50N/07201.75W-Test station " +
         std::to_string(n) + "\r";
}
std::string SentText(int port, int n) {
  return " " + std::to_string(port + 1) + ":Fm N0CALL-" + std::to_string(n % 16) +
         " To APRS Via N0DIGI*,WIDE2-1\r!4903.50N/07201.75W-Test station " + std::to_string(n) +
         "\r";
}

void ShowOneFrame(MonitorArea& area, int port, int n) {
  const std::string heard = HeardText(port, n);
  const std::string sent = SentText(port, n);
  area.ShowMonitorText(kMonitorAll, MonitorPane::Upper, heard, 'U');
  area.ShowMonitorText(MonitorOfPort(port), MonitorPane::Upper, heard, 'U');
  area.ShowMonitorText(kMonitorAll, MonitorPane::Lower, sent, 'T');
  area.ShowMonitorText(MonitorOfPort(port), MonitorPane::Lower, sent, 'T');
  area.ShowMonitorText(kMonitorGateWay, MonitorPane::Lower, sent, 'T');
}

void BM_MonitorsAtLineLimit(benchmark::State& state) {
  App();
  MemorySettingsStore store;
  auto area = std::make_unique<MonitorArea>(store);
  area->CreateFixedMonitors();
  area->AddPortMonitors({"Port1", "Port2", "Port3", "Port4"}, 0);
  area->resize(1024, 768);
  area->show();
  // Every pane past its 1000 lines (each frame is two lines in each pane):
  // the port panes get a quarter of the frames, so 4 * 600 fills them.
  int n = 0;
  for (; n < kPorts * 600; ++n) ShowOneFrame(*area, n % kPorts, n);
  QApplication::processEvents();
  for (auto _ : state) {
    ShowOneFrame(*area, n % kPorts, n);
    ++n;
  }
  QApplication::processEvents();
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rss_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_MonitorsAtLineLimit)->Unit(benchmark::kMicrosecond);

}  // namespace
