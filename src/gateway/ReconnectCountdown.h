#pragma once

namespace kelvarin {

// Counts the station's one-second ticks down to the next chance to replace
// an APRS-IS client whose connection is down.
class ReconnectCountdown {
 public:
  static constexpr int kTicks = 60;

  // One tick; true once every kTicks ticks, when a down client is replaced.
  bool Tick() {
    if (--remaining_ > 0) return false;
    remaining_ = kTicks;
    return true;
  }
  int remaining() const { return remaining_; }

 private:
  int remaining_ = kTicks;
};

}  // namespace kelvarin
