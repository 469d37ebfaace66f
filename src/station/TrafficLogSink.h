#pragma once

#include <cstdint>
#include <string>

#include "base/OperatorSink.h"
#include "station/TrafficLine.h"
#include "station/TrafficLogWriter.h"

namespace kelvarin {

class OperatorView;

// The traffic log: every frame heard, sent and transmitted, every APRS-IS
// line in and out, every verdict and every event, one line each in a file
// (TrafficLine's format). The file is written by a TrafficLogWriter, so the
// station's thread only formats and queues. Write trouble is told to the
// operator's view once per spell of failing, and counted there.
class TrafficLogSink : public OperatorSink {
 public:
  explicit TrafficLogSink(OperatorView& view,
                          std::size_t maxQueuedBytes = TrafficLogWriter::kDefaultMaxQueuedBytes);
  ~TrafficLogSink() override;
  TrafficLogSink(const TrafficLogSink&) = delete;
  TrafficLogSink& operator=(const TrafficLogSink&) = delete;

  // The file to write, from the settings; empty for none. The same name
  // again reopens it (what log rotation needs). A change is told as an
  // event when `announce`.
  void SetPath(const std::string& path, bool announce = true);
  // Closes and opens the file again, as after a rotation.
  void Reopen();
  const std::string& path() const { return path_; }

  // Once a second on the main thread: counts what failed and tells the view.
  void Poll();
  // For tests and shutdown: until everything queued has been tried.
  bool WaitUntilWritten(std::chrono::milliseconds limit) { return writer_.WaitUntilWritten(limit); }

  void OnVerdict(const Verdict& verdict) override;
  void OnEvent(const StationEvent& event) override;
  bool WantsTraffic() const override { return true; }
  void OnTraffic(const Verdict& traffic) override { OnVerdict(traffic); }

 private:
  const LocalDate& DateOf(std::int64_t epochMs);

  OperatorView& view_;
  TrafficLogWriter writer_;
  std::string path_;
  bool listening_ = false;
  bool failureReported_ = false;
  bool lossReported_ = false;
  std::int64_t dateSecond_ = -1;
  LocalDate date_;
};

}  // namespace kelvarin
