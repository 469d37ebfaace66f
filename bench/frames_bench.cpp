// How fast heard frames are decoded and the engine's byte stream is turned
// back into units. Both run once per frame on the main thread.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineUnit.h"
#include "engine/UnitReceiver.h"
#include "packet/FrameRecord.h"
#include "support/FrameBuilder.h"

namespace kelvarin {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::BuildRawFrame;

// A mix of what a busy APRS channel carries: positions, Mic-E, status,
// weather and messages, with none to three vias, some already repeated.
std::vector<Bytes> TypicalFrames() {
  return {
      BuildRawFrame("N0CALL-9", "APRS", {{"WIDE1-1", false}, {"WIDE2-2", false}},
                    "!4903.50N/07201.75W>088/036/A=001234 mobile"),
      BuildRawFrame("KB1XYZ-7", "T2SP0W", {{"DIGI1", true}, {"WIDE1", true}, {"WIDE2-1", false}},
                    "`(_fn\"Oj/]\"4V}="),
      BuildRawFrame("WX4ABC", "APRS", {{"WIDE2-1", false}},
                    "@092345z4903.50N/07201.75W_220/004g005t077r000p000P000h50b09900wRSW"),
      BuildRawFrame("N0CALL", "APZ123", {}, ">Digipeater and gateway, 146.520 MHz"),
      BuildRawFrame("AB1CDE-15", "APRS", {{"RELAY", true}, {"WIDE2-2", false}},
                    ":KB1XYZ-7 :Meeting at 7pm on the repeater{42"),
      BuildRawFrame("K9ZZZ-1", "APOT30", {{"K9DIGI-3", true}, {"WIDE2", true}},
                    "=4130.12N/08741.54W#PHG5360/W2, ILn-N Digi on the hill"),
  };
}

void BM_DecodeFrame(benchmark::State& state) {
  const std::vector<Bytes> frames = TypicalFrames();
  auto record = std::make_unique<FrameRecord>();
  InitFrameRecord(*record);
  std::size_t next = 0;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const Bytes& frame = frames[next];
    next = next + 1 == frames.size() ? 0 : next + 1;
    benchmark::DoNotOptimize(DecodeFrame(*record, frame));
    benchmark::DoNotOptimize(record->contentCrc);
    FreeFrameRecord(*record);
    bytes += static_cast<std::int64_t>(frame.size());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(bytes);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeFrame);

class CountingHandler : public UnitHandler {
 public:
  void OnUnit(const EngineUnit& unit) override {
    ++units;
    dataBytes += unit.data.size();
  }
  std::uint64_t units = 0;
  std::uint64_t dataBytes = 0;
};

Bytes MakeUnit(std::int32_t port, char kind, std::string_view callFrom, std::string_view callTo,
               const Bytes& data) {
  const auto header =
      EncodeUnitHeader(port, kind, callFrom, callTo, static_cast<std::uint32_t>(data.size()));
  Bytes unit(header.begin(), header.end());
  unit.insert(unit.end(), data.begin(), data.end());
  return unit;
}

// What the engine sends for each heard frame: the monitor text ('U') and the
// raw frame ('K'), over and over.
Bytes TypicalStream(std::size_t& unitCount) {
  Bytes stream;
  unitCount = 0;
  for (int round = 0; round < 20; ++round) {
    for (const Bytes& frame : TypicalFrames()) {
      const std::string text = " 1:Fm N0CALL-9 To APRS Via WIDE1-1,WIDE2-2 <UI pid=F0 Len=44>\r" +
                               std::string(frame.begin() + 17, frame.end()) + "\r";
      for (const Bytes& unit : {MakeUnit(1, 'U', "N0CALL-9", "APRS", test::Bytes(text)),
                                MakeUnit(1, 'K', "", "", frame)}) {
        stream.insert(stream.end(), unit.begin(), unit.end());
        ++unitCount;
      }
    }
  }
  return stream;
}

void BM_ReassembleUnits(benchmark::State& state) {
  const std::size_t chunkSize = static_cast<std::size_t>(state.range(0));
  std::size_t unitsPerStream = 0;
  const Bytes stream = TypicalStream(unitsPerStream);
  UnitReceiver receiver;
  CountingHandler handler;
  for (auto _ : state) {
    for (std::size_t i = 0; i < stream.size(); i += chunkSize) {
      const std::size_t n = std::min(chunkSize, stream.size() - i);
      receiver.Feed(std::span<const std::uint8_t>(stream.data() + i, n), handler);
    }
  }
  if (handler.units != unitsPerStream * static_cast<std::uint64_t>(state.iterations())) {
    state.SkipWithError("units lost");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(handler.units));
  state.SetBytesProcessed(static_cast<std::int64_t>(stream.size()) * state.iterations());
  state.counters["units/s"] =
      benchmark::Counter(static_cast<double>(handler.units), benchmark::Counter::kIsRate);
}
// 1400 and 500 are the engine connection's read sizes; 64 splits most units.
BENCHMARK(BM_ReassembleUnits)->Arg(1400)->Arg(500)->Arg(64);

}  // namespace
}  // namespace kelvarin
