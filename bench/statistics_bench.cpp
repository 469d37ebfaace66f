// The statistics window's refresh, once a station tick, with full heard
// lists: two ports and APRS-IS at `stations` each (10,000 is the default
// bound of a list). Each iteration is one tick's work on an open window:
// read the station, bring the models up to date, and paint.
//   Touch:  one station heard again (the usual tick: same rows, new order)
//   Arrive: a new station on every list, the oldest making room
//   Filter: the same with a call filter typed in
//   Counters: the counters tab alone
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <cstdio>
#include <string_view>

#include "base/MonitorSink.h"
#include "desktop/statistics/HeardTableModel.h"
#include "desktop/statistics/StationStatisticsWindow.h"
#include "gateway/ServerLine.h"
#include "settings/MemorySettingsStore.h"
#include "station/Station.h"
#include "station/SystemClock.h"

namespace {

using namespace kelvarin;

constexpr std::size_t kPorts = 2;

QApplication& App() {
  static int argc = 1;
  static char name[] = "statistics_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  static QApplication app(argc, argv);
  return app;
}

class NoMonitor : public MonitorSink {
 public:
  void ShowMonitorText(int, MonitorPane, std::string_view, char) override {}
};

// A station with no engine whose lists are filled by hand.
struct Bench {
  explicit Bench(std::size_t stations)
      : station(store, monitor, clock, Station::ConnectFailurePolicy::RetryQuietly),
        window(station) {
    OperatorView& view = station.core().view();
    view.SetPortCount(kPorts);
    view.SetHeardCapacity(stations);
    for (std::size_t i = 0; i < stations; ++i) NoteAll(i);
    window.resize(720, 480);
    window.show();
    window.tabs().setCurrentIndex(1);
    QApplication::processEvents();
  }
  // Station `n` heard on every list.
  void NoteAll(std::size_t n) {
    OperatorView& view = station.core().view();
    char call[16];
    std::snprintf(call, sizeof call, "K%zu", n);
    const std::int64_t when = 1'700'000'000'000 + static_cast<std::int64_t>(n);
    for (std::size_t port = 0; port < kPorts; ++port) {
      view.heardOnPort(port)->NoteLine(call, "N0DIGI*,WIDE2-1", "!4903.50N/07201.75W-", when);
    }
    ServerLineRecord line;
    line.source = call;
    line.info = "!4903.50N/07201.75W-";
    line.line = line.source + ">APRS,TCPIP*,qAC,T2TEST:" + line.info;
    view.NoteHeardFromAprsIs(line);
  }
  void Tick() {
    window.Refresh();
    QApplication::processEvents();
  }

  MemorySettingsStore store;
  NoMonitor monitor;
  SystemClock clock;
  Station station;
  StationStatisticsWindow window;
};

void BM_HeardTouch(benchmark::State& state) {
  App();
  const auto stations = static_cast<std::size_t>(state.range(0));
  Bench bench(stations);
  std::size_t next = 0;
  for (auto _ : state) {
    bench.NoteAll(next++ % stations + stations);  // stays in the lists after the first round
    bench.Tick();
  }
  state.counters["rows"] = static_cast<double>(bench.window.heardModel().rowCount());
}
BENCHMARK(BM_HeardTouch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_HeardArrive(benchmark::State& state) {
  App();
  const auto stations = static_cast<std::size_t>(state.range(0));
  Bench bench(stations);
  std::size_t next = stations;
  for (auto _ : state) {
    bench.NoteAll(next++);
    bench.Tick();
  }
  state.counters["rows"] = static_cast<double>(bench.window.heardModel().rowCount());
}
BENCHMARK(BM_HeardArrive)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_HeardFiltered(benchmark::State& state) {
  App();
  const auto stations = static_cast<std::size_t>(state.range(0));
  Bench bench(stations);
  bench.window.callFilter().setText(QStringLiteral("K1"));
  std::size_t next = stations;
  for (auto _ : state) {
    bench.NoteAll(next++);
    bench.Tick();
  }
  state.counters["rows"] = static_cast<double>(bench.window.heardModel().rowCount());
}
BENCHMARK(BM_HeardFiltered)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Counters(benchmark::State& state) {
  App();
  Bench bench(10);
  bench.window.tabs().setCurrentIndex(0);
  for (auto _ : state) {
    ++bench.station.core().view().counters().ports[0].heard;
    bench.Tick();
  }
}
BENCHMARK(BM_Counters)->Unit(benchmark::kMicrosecond);

}  // namespace
