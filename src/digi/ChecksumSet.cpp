#include "digi/ChecksumSet.h"

#include <atomic>
#include <bit>
#include <random>

namespace kelvarin {

namespace {

constexpr std::size_t kFirstSlotCount = 64;

// A multiplier nobody outside can predict, so no one can send frames that
// all land in one run of slots. The system's entropy is read once per
// process (opening the device for every port's set made a station with many
// ports slow to load); each set then takes the next value of a splitmix
// sequence from there.
std::uint64_t RandomOddMultiplier() {
  static std::atomic<std::uint64_t> state{[] {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }()};
  std::uint64_t z = state.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return z | 1;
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
