// Server lines through parsing and the Internet to RF gate, as a full feed
// would bring them: mostly positions from stations the filter does not pass,
// some that it passes (and which are sent on one port), comments, messages,
// weather, objects and lines that are dropped early.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/EngineSender.h"
#include "gateway/InternetToRf.h"
#include "gateway/ServerLine.h"
#include "settings/MemorySettingsStore.h"

namespace kelvarin {
namespace {

class CountingSender : public EngineSender {
 public:
  void SendUnit(std::span<const std::uint8_t> unit) override { bytes += unit.size(); }
  std::size_t bytes = 0;
};

class StillClock : public Clock {
 public:
  TimeOfDay LocalTime() const override { return {12, 0, 0}; }
  TimeOfDay UtcTime() const override { return {10, 0, 0}; }
  WallTime Now() const override { return {0, {12, 0, 0}}; }
};

const std::vector<std::string> kFeed = {
    "# aprsc 2.1.14-g5e22b37 1 Jan 2025 10:00:00 GMT T2TEST 192.0.2.1:14580",
    "DL1ABC-9>APDR16,TCPIP*,qAC,T2DE:=5130.12N/00730.45E>123/045/A=000321 on the road",
    "N0CALL-9>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W>",
    "SV1XYZ>APZ001,TCPIP*,qAC,T2GR:!3758.10N/02343.20E#PHG5130 Athens digi",
    "K1ABC-7>T2SP0W,WIDE1-1,WIDE2-1,qAR,W1XYZ-10:`c51!f?>/]\"4W}=",
    "W2DEF>APWW11,TCPIP*,qAC,T2USA:@092345z4100.00N/07400.00W_090/005g010t075r000p000P000h65b10150",
    "N0WX>APRS,TCPIP*,qAC,T2TEST:_10090556c220s004g005t077r000p000P000h50b09900wRSW",
    "VK2ABC-1>APOT30,VK2RHR-1*,WIDE2-1,qAR,VK2XYZ:>Status: operating portable",
    "SV2OBJ>APRS,TCPIP*,qAC,T2GR:;LEADER   *092345z3758.10N/02343.20E>test object",
    "N0MSG>APRS,TCPIP*,qAC,T2TEST::SV1XYZ   :hello there{001",
    "G4ABC>APU25N,TCPIP*,qAC,T2UK:/092345z5130.00N/00010.00W-home station",
    "JA1ABC-5>APJIO4,TCPIP*,qAC,T2JA:T#005,199,000,255,073,123,01101001",
    "N0SHORT>APRS,TCPIP*:!12345",
    "TOOLONGCALL>APRS,TCPIP*:!4903.50N/07201.75W-",
    "DB0XYZ>APNU19,TCPIP*,qAC,T2DE:=/5L!!<*e7>7P[compressed mobile",
    "EA4ABC-2>APLORA,TCPIP*,qAC,T2ES:=4025.00N\\00341.00W#LoRa digi",
};

void BM_ProcessServerLine(benchmark::State& state) {
  StillClock clock;
  ServerLineRecord record;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProcessServerLine(kFeed[i], clock, record));
    if (++i == kFeed.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProcessServerLine);

void BM_ProcessServerLineAndGateToRf(benchmark::State& state) {
  StillClock clock;
  MemorySettingsStore store;
  store.WriteProfileInt(kSettingsSection, "I2RF_RP_0", 1);
  store.WriteProfileString(kSettingsSection, "MYCALL0", "N0DIGI");
  I2rfSettings settings;
  settings.filter = {"SV", "N0", "EA4"};
  settings.vehicle = 1;
  settings.weather = 1;
  settings.digi = 1;
  settings.msg = 1;
  CountingSender engine;
  settings.ports = LoadI2rfPorts(store, 2);
  I2rfTarget target{settings, &engine};
  ServerLineRecord record;
  std::size_t i = 0;
  for (auto _ : state) {
    if (ProcessServerLine(kFeed[i], clock, record) == ServerLineResult::Usable) {
      benchmark::DoNotOptimize(GateToRf(target, record.source, record.destination, record.info));
    }
    if (++i == kFeed.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["unitBytes/line"] = benchmark::Counter(static_cast<double>(engine.bytes) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ProcessServerLineAndGateToRf);

}  // namespace
}  // namespace kelvarin
