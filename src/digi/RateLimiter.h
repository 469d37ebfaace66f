#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "digi/DigiOptions.h"

namespace kelvarin {

// Token buckets of a port's rate limits, filled by the station's one-second
// tick. A bucket holds up to a minute's frames and gains a sixtieth of them
// each second, so a port limited to 6 a minute lets a burst of 6 through and
// then one every 10 seconds. What is kept is the part of a bucket in use,
// in sixtieths of a frame: a bucket not in the table, or at 0, is full, so a
// source is forgotten as soon as its bucket has filled again, and a limit
// changed by a reload applies at once.
struct RateLimiter {
  std::int64_t portUsed = 0;
  std::unordered_map<std::string, std::int64_t> sourceUsed;
};

// Takes one frame from the port's bucket and from `source`'s, when both
// have one; false, taking nothing, when either is empty. With both limits 0
// it always admits and keeps no state.
bool TakeRateToken(RateLimiter& limiter, const DigiOptions& options, std::string_view source);

// One second's worth back into every bucket; full source buckets are dropped.
void RefillRateTokens(RateLimiter& limiter, const DigiOptions& options);

}  // namespace kelvarin
