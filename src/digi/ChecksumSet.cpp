#include "digi/ChecksumSet.h"

#include <bit>
#include <random>

namespace kelvarin {

namespace {

constexpr std::size_t kFirstSlotCount = 64;

std::uint64_t RandomOddMultiplier() {
  std::random_device device;
  const std::uint64_t value = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  return value | 1;
}

}  // namespace

ChecksumSet::ChecksumSet() : multiplier_(RandomOddMultiplier()) { Rehash(kFirstSlotCount); }

std::size_t ChecksumSet::SlotOf(std::uint32_t crc) const {
  return static_cast<std::size_t>((crc * multiplier_) >> shift_);
}

std::size_t ChecksumSet::Find(std::uint32_t crc) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = SlotOf(crc);
  while (slots_[slot] != 0 && slots_[slot] != crc) slot = (slot + 1) & mask;
  return slot;
}

bool ChecksumSet::contains(std::uint32_t crc) const {
  if (crc == 0) return hasZero_;
  return slots_[Find(crc)] == crc;
}

bool ChecksumSet::insert(std::uint32_t crc) {
  if (crc == 0) {
    if (hasZero_) return false;
    hasZero_ = true;
    ++size_;
    return true;
  }
  std::size_t slot = Find(crc);
  if (slots_[slot] == crc) return false;
  // At most half full, so probes stay short.
  if (2 * (size_ + 1) > slots_.size()) {
    Rehash(2 * slots_.size());
    slot = Find(crc);
  }
  slots_[slot] = crc;
  ++size_;
  return true;
}

bool ChecksumSet::erase(std::uint32_t crc) {
  if (crc == 0) {
    if (!hasZero_) return false;
    hasZero_ = false;
    --size_;
    return true;
  }
  std::size_t hole = Find(crc);
  if (slots_[hole] != crc) return false;
  // Move later members of the run back into the hole when their own slot
  // lies at or before it, so no probe meets an empty slot before its checksum.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t next = (hole + 1) & mask; slots_[next] != 0; next = (next + 1) & mask) {
    const std::size_t home = SlotOf(slots_[next]);
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      slots_[hole] = slots_[next];
      hole = next;
    }
  }
  slots_[hole] = 0;
  --size_;
  // A burst is over: give back most of what it took.
  if (slots_.size() > kFirstSlotCount && 8 * size_ < slots_.size()) Rehash(slots_.size() / 2);
  return true;
}

void ChecksumSet::Rehash(std::size_t slotCount) {
  std::vector<std::uint32_t> old(slotCount, 0);
  old.swap(slots_);
  shift_ = 64 - static_cast<unsigned>(std::countr_zero(slotCount));
  for (std::uint32_t crc : old) {
    if (crc != 0) slots_[Find(crc)] = crc;
  }
}

}  // namespace kelvarin
