#include "gateway/IgateHeard.h"

#include <algorithm>

namespace kelvarin {

IgateHeardTable::Entry& IgateHeardTable::Touch(std::string_view call) {
  if (entries_.size() >= kMaxStations && entries_.find(std::string(call)) == entries_.end()) {
    // Drop the older half: cheaper than keeping an order for every station.
    std::vector<std::int64_t> times;
    times.reserve(entries_.size());
    for (const auto& [name, entry] : entries_) times.push_back(entry.lastMs);
    auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    const std::int64_t cut = *middle;
    std::erase_if(entries_, [cut](const auto& item) { return item.second.lastMs <= cut; });
  }
  Entry& entry = entries_[std::string(call)];
  entry.lastMs = nowMs_;
  return entry;
}

void IgateHeardTable::NoteRf(int port, std::string_view call) {
  if (port < 0) return;
  Entry& entry = Touch(call);
  if (entry.rfMs.size() <= static_cast<std::size_t>(port)) {
    entry.rfMs.resize(static_cast<std::size_t>(port) + 1, 0);
  }
  entry.rfMs[static_cast<std::size_t>(port)] = nowMs_;
  entry.lastRfMs = nowMs_;
}

void IgateHeardTable::NoteIs(std::string_view call) { Touch(call).isMs = nowMs_; }

bool IgateHeardTable::HeardOnRfWithin(int port, std::string_view call,
                                      std::int64_t windowMs) const {
  const auto it = entries_.find(std::string(call));
  if (it == entries_.end() || port < 0 ||
      static_cast<std::size_t>(port) >= it->second.rfMs.size()) {
    return false;
  }
  const std::int64_t heard = it->second.rfMs[static_cast<std::size_t>(port)];
  return heard != 0 && nowMs_ - heard <= windowMs;
}

bool IgateHeardTable::HeardOnIsSinceRf(std::string_view call) const {
  const auto it = entries_.find(std::string(call));
  return it != entries_.end() && it->second.isMs > it->second.lastRfMs;
}

}  // namespace kelvarin
