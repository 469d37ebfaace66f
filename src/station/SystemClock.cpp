#include "station/SystemClock.h"

#include <ctime>

namespace kelvarin {

namespace {
TimeOfDay FromTm(const std::tm& tm) { return {tm.tm_hour, tm.tm_min, tm.tm_sec, 0}; }
}  // namespace

TimeOfDay SystemClock::LocalTime() const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return FromTm(tm);
}

TimeOfDay SystemClock::UtcTime() const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  return FromTm(tm);
}

std::int64_t SystemClock::EpochMs() const {
  // Read for every heard frame: the coarse clock costs a few nanoseconds and
  // is good to a few milliseconds, plenty for "last heard".
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

WallTime SystemClock::Now() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm tm{};
  localtime_r(&now.tv_sec, &tm);
  WallTime wall;
  wall.epochMs = static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  wall.local = FromTm(tm);
  wall.local.millisecond = static_cast<int>(now.tv_nsec / 1000000);
  return wall;
}

}  // namespace kelvarin
