#include "station/SystemClock.h"

#include <ctime>

namespace kelvarin {

namespace {
TimeOfDay FromTm(const std::tm& tm) { return {tm.tm_hour, tm.tm_min, tm.tm_sec}; }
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

}  // namespace kelvarin
