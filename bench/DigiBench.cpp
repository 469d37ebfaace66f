// One heard WIDE2-2 frame through the whole digipeater: decode, a miss in a
// duplicate table of 1000 entries, the WIDEn-N rewrite and the send to an
// engine connection that drops the unit.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/EngineSender.h"
#include "base/MonitorSink.h"
#include "digi/DigiContext.h"
#include "digi/Digipeater.h"
#include "digi/DupeTable.h"
#include "packet/FrameRecord.h"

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

// N0CALL-9>APRS,WIDE2-2 with a position report.
std::vector<std::uint8_t> HeardFrame() {
  std::vector<std::uint8_t> raw{0x00};
  AppendAddress(raw, "APRS", 0, false);
  AppendAddress(raw, "N0CALL", 9, false);
  AppendAddress(raw, "WIDE2", 2, true);
  raw.push_back(0x03);
  raw.push_back(0xF0);
  for (char c : std::string_view("!4903.50N/07201.75W-PHG5132 digipeater benchmark")) {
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
    if (DigipeatFrame(context, port, raw) != DigiDrop::None) state.SkipWithError("not sent");
    port.dupeTable.Forget(heard.contentCrc);
    port.rateLimiter.portUsed = 0;
    port.rateLimiter.sourceUsed.begin()->second = 0;
  }
  if (port.dupeTable.size() != kEntries) state.SkipWithError("the frame was not checked");
}
BENCHMARK(BM_DigipeatFrameAllOptions)->Arg(0)->Arg(1000);

}  // namespace
}  // namespace kelvarin
