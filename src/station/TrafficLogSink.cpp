#include "station/TrafficLogSink.h"

#include <ctime>

#include "station/OperatorView.h"

namespace kelvarin {

TrafficLogSink::TrafficLogSink(OperatorView& view, std::size_t maxQueuedBytes)
    : view_(view), writer_(maxQueuedBytes) {}

TrafficLogSink::~TrafficLogSink() {
  if (listening_) view_.RemoveSink(this);
}

void TrafficLogSink::SetPath(const std::string& path, bool announce) {
  const bool changed = path != path_;
  path_ = path;
  writer_.Open(path_);
  // A new file's trouble is news; the same file reopened while the disk is
  // still full is not.
  if (changed) failureReported_ = false;
  if (path_.empty()) {
    if (listening_) view_.RemoveSink(this);
    listening_ = false;
  } else if (!listening_) {
    view_.AddSink(this);
    listening_ = true;
  }
  if (changed && announce) {
    view_.Event("traffic_log",
                path_.empty() ? std::string("no traffic log") : "traffic log written to " + path_);
  }
}

void TrafficLogSink::Reopen() {
  if (!path_.empty()) SetPath(path_, false);
}

void TrafficLogSink::Poll() {
  const TrafficLogWriter::Report report = writer_.TakeReport();
  StationCounters& counters = view_.counters();
  counters.trafficLogErrors += report.failedLines;
  counters.trafficLogLost += report.lostLines;
  // Removed with its directory: the failure to make it again says it all.
  if (report.removed && report.failures == 0) {
    view_.Event("traffic_log_removed",
                "the traffic log " + path_ + " was removed; writing a new one");
  }
  if (!failureReported_ && report.failures > 0) {
    view_.Event("traffic_log_error", "cannot write the traffic log " + path_ + ": " +
                                         report.problem +
                                         "; its lines are lost until a write "
                                         "succeeds");
    failureReported_ = true;
  }
  if (failureReported_ && report.recoveries > 0 && !report.failing) {
    view_.Event("traffic_log_resumed", "the traffic log " + path_ + " is written again");
    failureReported_ = false;
  }
  // A disk that falls behind loses lines too; said once until it keeps up.
  if (report.lostLines > 0 && !lossReported_) {
    view_.Event("traffic_log_behind", "the disk does not keep up with the traffic log " + path_ +
                                          "; " + std::to_string(report.lostLines) + " lines lost");
  }
  lossReported_ = report.lostLines > 0;
}

const LocalDate& TrafficLogSink::DateOf(std::int64_t epochMs) {
  const std::int64_t second = epochMs / 1000;
  if (second != dateSecond_) {
    dateSecond_ = second;
    const auto time = static_cast<std::time_t>(second);
    std::tm tm{};
    localtime_r(&time, &tm);
    date_ = LocalDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
  }
  return date_;
}

void TrafficLogSink::OnVerdict(const Verdict& verdict) {
  writer_.Write(FormatTrafficLine(DateOf(verdict.time.epochMs), verdict));
}

void TrafficLogSink::OnEvent(const StationEvent& event) {
  writer_.Write(FormatTrafficEventLine(DateOf(event.time.epochMs), event));
}

}  // namespace kelvarin
