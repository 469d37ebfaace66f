#pragma once

#include <cstdint>

namespace kelvarin {

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// One reading of the wall clock: milliseconds since 1970 (UTC) for times
// that are compared and stored, and the same instant as local time of day
// for what people read.
struct WallTime {
  std::int64_t epochMs = 0;
  TimeOfDay local;
};

// The time of day reaches the logic through this interface so that tests can
// fix it. Local time follows the TZ environment variable.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay LocalTime() const = 0;
  virtual TimeOfDay UtcTime() const = 0;
  virtual WallTime Now() const = 0;
  // Just the milliseconds since 1970, for what is stored per frame (the
  // heard lists): the local time of day costs more to work out.
  virtual std::int64_t EpochMs() const { return Now().epochMs; }
};

}  // namespace kelvarin
