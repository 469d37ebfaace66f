#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "httpstatus/StatusSnapshot.h"

namespace kelvarin {

// The most recent decisions, for a page that opens late or reconnects: each
// gets the next sequence number; when full, the oldest makes room. A slot's
// strings are reused, so keeping a decision costs a few copies and, once the
// ring has filled, no allocation: the digipeater never waits for it.
class TrafficRing {
 public:
  static constexpr std::size_t kDefaultCapacity = 300;

  explicit TrafficRing(std::size_t capacity = kDefaultCapacity);

  void Add(std::int64_t timeMs, std::string_view where, std::string_view verdict,
           std::string_view reason, std::string_view text);

  // Sequence number of the newest decision; 0 before the first.
  std::uint64_t lastSeq() const { return nextSeq_ - 1; }
  // The decisions after `seq` that are still kept, oldest first.
  std::vector<StatusTraffic> Since(std::uint64_t seq) const;
  std::size_t size() const { return size_; }

 private:
  std::vector<StatusTraffic> slots_;
  std::size_t head_ = 0;  // where the next one goes
  std::size_t size_ = 0;
  std::uint64_t nextSeq_ = 1;
};

}  // namespace kelvarin
