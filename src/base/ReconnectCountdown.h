#pragma once

namespace kelvarin {

// Counts the station's one-second ticks down to the next attempt to connect
// again. Both connections use it: the APRS-IS link replaces a down client
// every kTicks ticks, round after round (Repeat::Yes, counting from the
// start); the engine connection, once lost or failed, is tried again after
// its own count, once per arming (Repeat::No, idle until armed).
class ReconnectCountdown {
 public:
  enum class Repeat { No, Yes };

  // The APRS-IS link's round, the count a countdown has unless given another.
  static constexpr int kTicks = 60;

  explicit ReconnectCountdown(int ticks = kTicks, Repeat repeat = Repeat::Yes)
      : ticks_(ticks), repeat_(repeat), remaining_(repeat == Repeat::Yes ? ticks : 0) {}

  // Starts a full count; an armed countdown starts over.
  void Arm() { remaining_ = ticks_; }
  // Nothing pending any more.
  void Disarm() { remaining_ = 0; }
  bool armed() const { return remaining_ > 0; }

  // One tick; true when the count runs out. A repeating countdown then starts
  // over, a single one stays idle until armed again.
  bool Tick() {
    if (remaining_ <= 0) return false;
    if (--remaining_ > 0) return false;
    if (repeat_ == Repeat::Yes) remaining_ = ticks_;
    return true;
  }
  int remaining() const { return remaining_; }
  int ticks() const { return ticks_; }

 private:
  int ticks_;
  Repeat repeat_;
  int remaining_;
};

}  // namespace kelvarin
