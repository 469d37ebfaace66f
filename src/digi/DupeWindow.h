#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "digi/ChecksumSet.h"

namespace kelvarin {

// One checksum of the duplicate window and the seconds it still has to live.
struct DupeEntry {
  std::int32_t remaining = 0;
  std::uint32_t crc = 0;
};

// A port's duplicate window: the checksums of the frames it has heard or
// sent lately, each with the seconds it still counts, in the order they came.
// The entries and the set that answers "seen already?" live together here so
// they cannot drift apart: every change goes through this class.
class DupeWindow {
 public:
  // Check: whether `crc` is in the window.
  bool Contains(std::uint32_t crc) const { return index_.contains(crc); }
  // Remember `crc` for `seconds`, unless it is there already: then nothing
  // changes (a repeat does not renew the entry) and false is returned. One
  // probe of the set both asks and enters, which is what the digipeater's
  // per-frame check costs.
  bool Remember(std::uint32_t crc, std::int32_t seconds);
  // Drops the entry of `crc`, if any, as though it had expired.
  void Forget(std::uint32_t crc);
  // One second passes: every entry loses a second and those at 0 or below go.
  void Age();

  std::span<const DupeEntry> entries() const { return entries_; }
  const DupeEntry& operator[](std::size_t i) const { return entries_[i]; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<DupeEntry> entries_;
  // The checksums of entries_, each there once: a busy port's window holds
  // thousands of entries, and every heard frame asks about its checksum.
  ChecksumSet index_;
};

}  // namespace kelvarin
