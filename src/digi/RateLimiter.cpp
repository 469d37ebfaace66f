#include "digi/RateLimiter.h"

#include <algorithm>
#include <iterator>

namespace kelvarin {

namespace {

// A frame costs a minute's worth of sixtieths; a second gives back `limit`.
constexpr std::int64_t kFrameCost = 60;

std::int64_t Capacity(int limit) { return static_cast<std::int64_t>(limit) * kFrameCost; }

bool HasRoom(std::int64_t used, int limit) {
  return limit <= 0 || used + kFrameCost <= Capacity(limit);
}

}  // namespace

bool TakeRateToken(RateLimiter& limiter, const DigiOptions& options, std::string_view source) {
  if (options.rateLimit <= 0 && options.sourceRateLimit <= 0) return true;
  if (!HasRoom(limiter.portUsed, options.rateLimit)) return false;
  if (options.sourceRateLimit > 0) {
    std::int64_t& used = limiter.sourceUsed[std::string(source)];
    if (!HasRoom(used, options.sourceRateLimit)) return false;
    used += kFrameCost;
  }
  if (options.rateLimit > 0) limiter.portUsed += kFrameCost;
  return true;
}

void RefillRateTokens(RateLimiter& limiter, const DigiOptions& options) {
  // A limit switched off leaves nothing to wait for.
  limiter.portUsed =
      options.rateLimit > 0 ? std::max<std::int64_t>(0, limiter.portUsed - options.rateLimit) : 0;
  if (options.sourceRateLimit <= 0) {
    limiter.sourceUsed.clear();
    return;
  }
  for (auto it = limiter.sourceUsed.begin(); it != limiter.sourceUsed.end();) {
    it->second -= options.sourceRateLimit;
    it = it->second <= 0 ? limiter.sourceUsed.erase(it) : std::next(it);
  }
}

}  // namespace kelvarin
