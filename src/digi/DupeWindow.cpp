#include "digi/DupeWindow.h"

#include <algorithm>

namespace kelvarin {

bool DupeWindow::Remember(std::uint32_t crc, std::int32_t seconds) {
  if (!index_.insert(crc)) return false;
  entries_.push_back({seconds, crc});
  return true;
}

void DupeWindow::Forget(std::uint32_t crc) {
  if (!index_.erase(crc)) return;
  // The newest entries are the likeliest to be forgotten: look from the back.
  const auto found = std::find_if(entries_.rbegin(), entries_.rend(),
                                  [crc](const DupeEntry& entry) { return entry.crc == crc; });
  entries_.erase(std::next(found).base());
}

void DupeWindow::Age() {
  // Every entry is aged before any is removed, so an entry that moves up
  // into a removed one's place is not skipped in this tick.
  // An entry already at 0 or below (a dupe time stored as 0 or negative) is
  // only removed: counting it down could run past the smallest integer.
  for (DupeEntry& entry : entries_) {
    if (entry.remaining > 0) --entry.remaining;
  }
  std::erase_if(entries_, [this](const DupeEntry& entry) {
    if (entry.remaining > 0) return false;
    index_.erase(entry.crc);
    return true;
  });
}

}  // namespace kelvarin
