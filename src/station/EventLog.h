#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "base/Clock.h"

namespace kelvarin {

struct LoggedEvent {
  WallTime time;
  std::string name;
  std::string text;
};

// The station's recent events, newest last; the oldest go once there are
// kMaxEvents (the full record is the console or the traffic log).
class EventLog {
 public:
  static constexpr std::size_t kMaxEvents = 500;

  const LoggedEvent& Add(WallTime time, std::string name, std::string text) {
    if (events_.size() == kMaxEvents) events_.pop_front();
    events_.push_back(LoggedEvent{time, std::move(name), std::move(text)});
    return events_.back();
  }
  const std::deque<LoggedEvent>& events() const { return events_; }

 private:
  std::deque<LoggedEvent> events_;
};

}  // namespace kelvarin
