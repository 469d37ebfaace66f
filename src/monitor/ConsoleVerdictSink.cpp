#include "monitor/ConsoleVerdictSink.h"

#include "monitor/MonitorBlockFilter.h"
#include "station/VerdictLine.h"

namespace kelvarin {

void ConsoleVerdictSink::Write(std::string text) {
  if (filter_ != nullptr) filter_->Flush();
  write_(std::move(text));
}

void ConsoleVerdictSink::OnVerdict(const Verdict& verdict) { Write(FormatVerdictLine(verdict)); }

void ConsoleVerdictSink::OnEvent(const StationEvent& event) { Write(FormatEventLine(event)); }

}  // namespace kelvarin
