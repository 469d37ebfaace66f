#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvarin {

// A set of 32-bit checksums in one flat array (open addressing, linear
// probing). A busy port's duplicate window holds hundreds of thousands of
// checksums; a node per checksum cost about 40 bytes each, this about 8.
// Slots are placed by a multiplier drawn per set, so a sender who can choose
// the checksums of his frames cannot pile them into one run of slots.
class ChecksumSet {
 public:
  ChecksumSet();

  bool contains(std::uint32_t crc) const;
  // False when it was there already.
  bool insert(std::uint32_t crc);
  // False when it was not there.
  bool erase(std::uint32_t crc);
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  std::size_t SlotOf(std::uint32_t crc) const;
  // The slot holding `crc`, or the empty slot where its probe ends.
  std::size_t Find(std::uint32_t crc) const;
  void Rehash(std::size_t slotCount);

  // 0 marks an empty slot, so the checksum 0 is kept aside.
  std::vector<std::uint32_t> slots_;
  std::uint64_t multiplier_;
  unsigned shift_ = 0;
  std::size_t size_ = 0;
  bool hasZero_ = false;
};

}  // namespace kelvarin
