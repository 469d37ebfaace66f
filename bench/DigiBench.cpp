// One heard WIDE2-2 frame through the whole digipeater: decode, a miss in a
// duplicate table of 1000 entries, the WIDEn-N rewrite and the send to an
// engine connection that drops the unit. BM_DigipeatFrameViewed does the
// same with the operator's view on, as the station runs it: the heard list
// (10,000 stations) updated and the outcome counted, with the machine's
// clock read once for each read from the engine. BM_HeardListNoteFrame is
// the heard-list update alone.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/EngineSender.h"
#include "base/MonitorSink.h"
#include "digi/DigiContext.h"
#include "digi/Digipeater.h"
#include "digi/DupeTable.h"
#include "packet/FrameRecord.h"
#include "station/OperatorView.h"
#include "station/SystemClock.h"

namespace kelvarin {
namespace {

class NullSender : public EngineSender {
 public:
  void SendUnit(std::span<const std::uint8_t> unit) override {
    benchmark::DoNotOptimize(unit.data());
  }
};

class NullMonitor : public MonitorSink {
 public:
  void ShowMonitorText(int, MonitorPane, std::string_view text, char) override {
    benchmark::DoNotOptimize(text.data());
  }
};

void AppendAddress(std::vector<std::uint8_t>& raw, std::string_view call, int ssid, bool last) {
  for (std::size_t i = 0; i < 6; ++i) {
    raw.push_back(static_cast<std::uint8_t>((i < call.size() ? call[i] : ' ') << 1));
  }
  raw.push_back(static_cast<std::uint8_t>(0x60 | ssid << 1 | (last ? 1 : 0)));
}

constexpr std::string_view kPosition = "!4903.50N/07201.75W-PHG5132 digipeater benchmark";

// N0CALL-9>APRS,WIDE2-2 with a position report.
std::vector<std::uint8_t> HeardFrame(std::string_view info = kPosition) {
  std::vector<std::uint8_t> raw{0x00};
  AppendAddress(raw, "APRS", 0, false);
  AppendAddress(raw, "N0CALL", 9, false);
  AppendAddress(raw, "WIDE2", 2, true);
  raw.push_back(0x03);
  raw.push_back(0xF0);
  for (char c : info) {
    raw.push_back(static_cast<std::uint8_t>(c));
  }
  return raw;
}

void BM_DigipeatFrame(benchmark::State& state) {
  const std::uint32_t kEntries = static_cast<std::uint32_t>(state.range(0));
  NullSender sender;
  NullMonitor monitor;
  std::vector<PortRecord> ports(1);
  PortRecord& port = ports[0];
  port.myCall = "MYCALL";
  port.wideN = true;
  for (std::uint32_t i = 0; i < kEntries; ++i) IsDuplicate(port, 0x9E3779B9u * (i + 1));
  const DigiContext context{&sender, monitor, ports, nullptr};
  const std::vector<std::uint8_t> raw = HeardFrame();
  FrameRecord heard;
  DecodeFrame(heard, raw);

  for (auto _ : state) {
    DigipeatFrame(context, port, raw);
    // Forget this frame again so that every pass is a first hearing against
    // the same 1000 entries.
    port.dupeTable.Forget(heard.contentCrc);
  }
  if (port.dupeTable.size() != kEntries) state.SkipWithError("the frame was not checked");
}
BENCHMARK(BM_DigipeatFrame)->Arg(0)->Arg(1000);

// The same frame on a port with every option on: direct-only, preempt
// (nothing to preempt: the path names no call of ours), both rate limits and
// APRS rules for APRS frames only. The buckets are topped up after each pass
// so that every pass is admitted, with the source already known.
void BM_DigipeatFrameAllOptions(benchmark::State& state) {
  const std::uint32_t kEntries = static_cast<std::uint32_t>(state.range(0));
  NullSender sender;
  NullMonitor monitor;
  std::vector<PortRecord> ports(1);
  PortRecord& port = ports[0];
  port.myCall = "MYCALL";
  port.aliases = {"CITYD"};
  port.wideN = true;
  port.options.directOnly = true;
  port.options.preempt = PreemptMode::Trace;
  port.options.rateLimit = 60;
  port.options.sourceRateLimit = 10;
  port.options.uiOnly = true;
  for (std::uint32_t i = 0; i < kEntries; ++i) IsDuplicate(port, 0x9E3779B9u * (i + 1));
  const DigiContext context{&sender, monitor, ports, nullptr};
  const std::vector<std::uint8_t> raw = HeardFrame();
  FrameRecord heard;
  DecodeFrame(heard, raw);

  for (auto _ : state) {
    if (DigipeatFrame(context, port, raw).drop != DigiDrop::None) state.SkipWithError("not sent");
    port.dupeTable.Forget(heard.contentCrc);
    port.rateLimiter.portUsed = 0;
    port.rateLimiter.sourceUsed.begin()->second = 0;
  }
  if (port.dupeTable.size() != kEntries) state.SkipWithError("the frame was not checked");
}
BENCHMARK(BM_DigipeatFrameAllOptions)->Arg(0)->Arg(1000);

// As BM_DigipeatFrame, decoding into one record kept from frame to frame
// as the station does: the view-off half of the like-for-like pair with
// BM_DigipeatFrameViewed.
void BM_DigipeatFrameReused(benchmark::State& state) {
  const std::uint32_t kEntries = static_cast<std::uint32_t>(state.range(0));
  NullSender sender;
  NullMonitor monitor;
  std::vector<PortRecord> ports(1);
  PortRecord& port = ports[0];
  port.myCall = "MYCALL";
  port.wideN = true;
  for (std::uint32_t i = 0; i < kEntries; ++i) IsDuplicate(port, 0x9E3779B9u * (i + 1));
  const DigiContext context{&sender, monitor, ports, nullptr};
  const std::vector<std::uint8_t> raw = HeardFrame();
  FrameRecord heard;
  DecodeFrame(heard, raw);
  auto frame = std::make_unique<FrameRecord>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(DigipeatFrame(context, port, raw, *frame));
    port.dupeTable.Forget(heard.contentCrc);
  }
}
BENCHMARK(BM_DigipeatFrameReused)->Arg(0)->Arg(1000);

// A read from the engine is 4 KB at most: about 20 frames with their monitor
// texts when it is busy. The frames of one read share one clock reading.
constexpr int kFramesPerRead = 20;

// N0xxxx-ssid: distinct sources for a full heard list.
std::string Source(int i) { return "N" + std::to_string(10000 + i) + "-" + std::to_string(i % 16); }

class ViewObserver : public DigiObserver {
 public:
  explicit ViewObserver(OperatorView& view) : view_(view) {}
  void OnHeard(const PortRecord& port, const FrameRecord& frame) override {
    view_.NoteHeard(static_cast<std::size_t>(port.portIndex), frame);
  }

 private:
  OperatorView& view_;
};

// One WIDEn-N port with `entries` checksums in its duplicate table, and the
// operator's view with 10,000 stations already heard: the station as the
// view benchmarks run it.
struct ViewedPort {
  explicit ViewedPort(std::uint32_t entries) {
    port.myCall = "MYCALL";
    port.wideN = true;
    for (std::uint32_t i = 0; i < entries; ++i) IsDuplicate(port, 0x9E3779B9u * (i + 1));
    view.SetPortCount(1);
    FrameRecord other;
    DecodeFrame(other, HeardFrame());
    for (int i = 0; i < 10000; ++i) {
      other.source = Source(i);
      view.NoteHeard(0, other);
    }
  }
  // The digipeater's context, telling the view what it hears or not.
  DigiContext Context(bool viewed) {
    return DigiContext{&sender, monitor, ports, nullptr, viewed ? &observer : nullptr};
  }
  // Once for each frame: a new read from the engine every kFramesPerRead.
  void Arrive() {
    if (inRead-- == 0) {
      view.BeginArrival();
      inRead = kFramesPerRead - 1;
    }
  }

  NullSender sender;
  NullMonitor monitor;
  std::vector<PortRecord> ports = std::vector<PortRecord>(1);
  PortRecord& port = ports[0];
  SystemClock clock;
  OperatorView view{clock};
  ViewObserver observer{view};
  int inRead = 0;
};

void BM_DigipeatFrameViewed(benchmark::State& state) {
  ViewedPort station(static_cast<std::uint32_t>(state.range(0)));
  const DigiContext context = station.Context(true);
  const std::vector<std::uint8_t> raw = HeardFrame();
  FrameRecord heard;
  DecodeFrame(heard, raw);
  auto frame = std::make_unique<FrameRecord>();

  for (auto _ : state) {
    station.Arrive();
    const DigiOutcome outcome = DigipeatFrame(context, station.port, raw, *frame);
    station.view.NoteDigipeat(0, outcome, *frame, raw);
    station.port.dupeTable.Forget(heard.contentCrc);
  }
  if (station.view.counters().ports[0].digi[0] != static_cast<std::uint64_t>(state.iterations())) {
    state.SkipWithError("the frames were not counted");
  }
}
BENCHMARK(BM_DigipeatFrameViewed)->Arg(0)->Arg(1000);

// A moving station: each frame's position differs from the last one's, so
// the view looks at every position where BM_DigipeatFrameViewed (a fixed
// station's frame again and again) looks at none. Both halves alternate the
// same two frames; the view's cost is the difference between them.
template <bool kViewed>
void BM_DigipeatFrameMoving(benchmark::State& state) {
  ViewedPort station(1000);
  const DigiContext context = station.Context(kViewed);
  const std::vector<std::uint8_t> raws[2] = {
      HeardFrame(), HeardFrame("!4903.52N/07201.77W-PHG5132 digipeater benchmark")};
  std::uint32_t checksums[2] = {};
  for (int i = 0; i < 2; ++i) {
    FrameRecord heard;
    DecodeFrame(heard, raws[i]);
    checksums[i] = heard.contentCrc;
  }
  auto frame = std::make_unique<FrameRecord>();

  int which = 0;
  for (auto _ : state) {
    if (kViewed) station.Arrive();
    const DigiOutcome outcome = DigipeatFrame(context, station.port, raws[which], *frame);
    if (kViewed) station.view.NoteDigipeat(0, outcome, *frame, raws[which]);
    benchmark::DoNotOptimize(outcome);
    station.port.dupeTable.Forget(checksums[which]);
    which ^= 1;
  }
}
BENCHMARK_TEMPLATE(BM_DigipeatFrameMoving, false);
BENCHMARK_TEMPLATE(BM_DigipeatFrameMoving, true);

// The same old-style call (a fresh record per frame) as BM_DigipeatFrame,
// view on: the pair compares like with like.
void BM_DigipeatFrameFreshRecordViewed(benchmark::State& state) {
  ViewedPort station(1000);
  const DigiContext context = station.Context(true);
  const std::vector<std::uint8_t> raw = HeardFrame();
  FrameRecord heard;
  DecodeFrame(heard, raw);
  for (auto _ : state) {
    station.Arrive();
    const DigiOutcome outcome = DigipeatFrame(context, station.port, raw);
    station.view.NoteDigipeat(0, outcome, heard, raw);
    station.port.dupeTable.Forget(heard.contentCrc);
  }
}
BENCHMARK(BM_DigipeatFrameFreshRecordViewed);

// The heard-list update alone, with `range(0)` stations heard in turn into a
// list of 10,000: 10,000 finds every one there (moved to the front), 20,000
// evicts one for every frame. With `range(1)` 0 each station sends the same
// frame again (a fixed station's beacon); with 1 every frame's content is
// new (a moving station), so its position is looked at each time.
void BM_HeardListNoteFrame(benchmark::State& state) {
  const int stations = static_cast<int>(state.range(0));
  const bool changing = state.range(1) != 0;
  // One decoded record, as the digipeater hands it over hot from its decode;
  // only its source and content checksum change from frame to frame.
  FrameRecord frame;
  DecodeFrame(frame, HeardFrame());
  std::vector<std::string> calls;
  for (int i = 0; i < stations; ++i) calls.push_back(Source(i));
  // Heard in a shuffled order, so the list's memory is visited as a busy
  // port's would be rather than in a friendly stride.
  std::uint32_t seed = 12345;
  for (std::size_t i = calls.size(); i > 1; --i) {
    seed = seed * 1664525u + 1013904223u;
    std::swap(calls[i - 1], calls[seed % i]);
  }
  std::vector<std::uint32_t> checksums;
  for (std::size_t i = 0; i < calls.size(); ++i)
    checksums.push_back(0x9E3779B9u * static_cast<std::uint32_t>(i + 1));
  HeardList list(10000);
  for (std::size_t i = 0; i < calls.size(); ++i) {
    frame.source = calls[i];
    frame.contentCrc = checksums[i];
    list.NoteFrame(frame, 1);
  }
  std::size_t next = 0;
  std::int64_t now = 2;
  for (auto _ : state) {
    frame.source = calls[next];
    frame.contentCrc = changing ? static_cast<std::uint32_t>(now) : checksums[next];
    list.NoteFrame(frame, ++now);
    if (++next == calls.size()) next = 0;
  }
  benchmark::DoNotOptimize(list.size());
}
BENCHMARK(BM_HeardListNoteFrame)->Args({10000, 0})->Args({20000, 0})->Args({10000, 1});

}  // namespace
}  // namespace kelvarin
