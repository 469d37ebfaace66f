#pragma once

#include <functional>
#include <string>

#include "base/OperatorSink.h"

namespace kelvarin {

class MonitorBlockFilter;

// The headless console's verdict and event lines. They go out through the
// same writer as the monitor blocks (`write`), so that the two stay in the
// order the station decided; a monitor text the filter still holds goes out
// first.
class ConsoleVerdictSink : public OperatorSink {
 public:
  using Writer = std::function<void(std::string text)>;

  ConsoleVerdictSink(Writer write, MonitorBlockFilter* filter)
      : write_(std::move(write)), filter_(filter) {}

  void OnVerdict(const Verdict& verdict) override;
  void OnEvent(const StationEvent& event) override;
  // Writes a whole text (the counters report) the same way.
  void Write(std::string text);

 private:
  Writer write_;
  MonitorBlockFilter* filter_;
};

}  // namespace kelvarin
