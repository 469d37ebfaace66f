#pragma once

#include <string_view>

#include "base/Clock.h"

namespace kelvarin {

// One decision as the operator sees it: where it was taken ("Port1",
// "APRS-IS", "Engine"), the verdict ("digi", "drop", "gate", ...), its
// reason name and the TNC2 text of the frame or line it concerns.
struct Verdict {
  WallTime time;
  std::string_view where;
  std::string_view verdict;
  std::string_view reason;
  std::string_view text;
};

// Something that happened to the station rather than to a frame: start-up,
// connections made and lost, settings reloaded. `name` is a stable
// snake_case word, `text` says it for people.
struct StationEvent {
  WallTime time;
  std::string_view name;
  std::string_view text;
};

// Where verdicts and events go: the headless console, the traffic log.
// Called on the main thread, in the order the station decides.
class OperatorSink {
 public:
  virtual ~OperatorSink() = default;
  virtual void OnVerdict(const Verdict& verdict) = 0;
  virtual void OnEvent(const StationEvent& event) = 0;
  // A sink that keeps the full record of traffic says so, and is told of
  // every frame heard ("rx"), handed to the engine ("send") or reported sent
  // by it ("tx"), and every APRS-IS line in ("rx") and out ("send"), with
  // the reason left empty. Asked once, when the sink is added: the station
  // only works out these texts while such a sink listens.
  virtual bool WantsTraffic() const { return false; }
  virtual void OnTraffic(const Verdict& traffic) { (void)traffic; }
};

}  // namespace kelvarin
