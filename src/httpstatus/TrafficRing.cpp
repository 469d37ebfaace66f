#include "httpstatus/TrafficRing.h"

#include <algorithm>

namespace kelvarin {

TrafficRing::TrafficRing(std::size_t capacity) : slots_(capacity == 0 ? 1 : capacity) {}

void TrafficRing::Add(std::int64_t timeMs, std::string_view where, std::string_view verdict,
                      std::string_view reason, std::string_view text) {
  StatusTraffic& slot = slots_[head_];
  slot.seq = nextSeq_++;
  slot.timeMs = timeMs;
  slot.where.assign(where);
  slot.verdict.assign(verdict);
  slot.reason.assign(reason);
  slot.text.assign(text);
  head_ = (head_ + 1) % slots_.size();
  if (size_ < slots_.size()) ++size_;
}

std::vector<StatusTraffic> TrafficRing::Since(std::uint64_t seq) const {
  std::vector<StatusTraffic> out;
  const std::uint64_t last = lastSeq();
  if (seq >= last) return out;
  const std::size_t wanted = static_cast<std::size_t>(
      std::min<std::uint64_t>(last - seq, static_cast<std::uint64_t>(size_)));
  out.reserve(wanted);
  std::size_t index = (head_ + slots_.size() - wanted) % slots_.size();
  for (std::size_t i = 0; i < wanted; ++i) {
    out.push_back(slots_[index]);
    index = (index + 1) % slots_.size();
  }
  return out;
}

}  // namespace kelvarin
