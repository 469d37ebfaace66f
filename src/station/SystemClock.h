#pragma once

#include "base/Clock.h"

namespace kelvarin {

// The machine's clock; local time follows TZ.
class SystemClock : public Clock {
 public:
  TimeOfDay LocalTime() const override;
  TimeOfDay UtcTime() const override;
  WallTime Now() const override;
  std::int64_t EpochMs() const override;
};

}  // namespace kelvarin
