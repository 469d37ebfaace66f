#pragma once

namespace kelvarin {

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The time of day reaches the logic through this interface so that tests can
// fix it. Local time follows the TZ environment variable.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay LocalTime() const = 0;
  virtual TimeOfDay UtcTime() const = 0;
};

}  // namespace kelvarin
