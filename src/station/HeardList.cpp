#include "station/HeardList.h"

#include <algorithm>
#include <cstring>

namespace kelvarin {

namespace {

std::string_view CutCall(std::string_view call) { return call.substr(0, kMaxHeardCall); }

std::uint64_t HashCall(std::string_view call) {
  // A call is at most 15 bytes: two overlapping 8-byte loads (or one short
  // one) and a multiply-mix, far cheaper than a byte-at-a-time hash.
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  const std::size_t n = call.size();
  if (n >= 8) {
    std::memcpy(&a, call.data(), 8);
    std::memcpy(&b, call.data() + n - 8, 8);
  } else {
    std::memcpy(&a, call.data(), n);
  }
  std::uint64_t h = (a ^ 0x9E3779B97F4A7C15ull) * 0xbf58476d1ce4e5b9ull;
  h ^= (b + n) * 0x94d049bb133111ebull;
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 29;
  return h;
}

std::size_t SlotCountFor(std::size_t capacity) {
  std::size_t slots = 16;
  while (slots < capacity * 2) slots *= 2;
  return slots;
}

bool CarriesPosition(std::string_view info) {
  return !info.empty() && std::string_view("!=/@'`").find(info.front()) != std::string_view::npos;
}

// Most stations send the same position again and again: comparing is
// cheaper than the copy (which the compiler makes a slow string move).
template <typename Text>
void AssignIfChanged(Text& text, std::string_view value) {
  value = value.substr(0, sizeof text.bytes);
  if (text.view() != value) text.Assign(value);
}

}  // namespace

HeardList::HeardList(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {
  slots_.assign(SlotCountFor(1), Slot{});
  slotMask_ = slots_.size() - 1;
}

void HeardList::SetCapacity(std::size_t capacity) {
  capacity = std::max<std::size_t>(capacity, 1);
  if (capacity == capacity_) return;
  // Keep the most recently heard stations, in their order.
  std::vector<Node> kept;
  kept.reserve(std::min(nodes_.size(), capacity));
  for (std::uint32_t i = head_; i != kNone && kept.size() < capacity; i = links_[i].next) {
    kept.push_back(nodes_[i]);
  }
  capacity_ = capacity;
  nodes_ = std::move(kept);
  nodes_.shrink_to_fit();
  links_.assign(nodes_.size(), Link{});
  head_ = tail_ = kNone;
  slots_.assign(SlotCountFor(nodes_.size()), Slot{});
  slotMask_ = slots_.size() - 1;
  for (std::uint32_t i = static_cast<std::uint32_t>(nodes_.size()); i-- > 0;) {
    IndexInsert(i);
    PushFront(i);
  }
}

void HeardList::GrowIndex() {
  slots_.assign(slots_.size() * 2, Slot{});
  slotMask_ = slots_.size() - 1;
  for (std::uint32_t i = 0; i < nodes_.size(); ++i) IndexInsert(i);
}

std::uint32_t HeardList::FindNode(std::string_view call, std::uint64_t hash) const {
  const auto low = static_cast<std::uint32_t>(hash);
  for (std::size_t s = hash & slotMask_;; s = (s + 1) & slotMask_) {
    const Slot& slot = slots_[s];
    if (slot.node == kNone) return kNone;
    if (slot.hash == low && nodes_[slot.node].call.view() == call) return slot.node;
  }
}

void HeardList::IndexInsert(std::uint32_t node) {
  const std::uint64_t hash = nodes_[node].hash;
  std::size_t s = hash & slotMask_;
  while (slots_[s].node != kNone) s = (s + 1) & slotMask_;
  slots_[s] = Slot{node, static_cast<std::uint32_t>(hash)};
}

void HeardList::IndexErase(std::uint32_t node) {
  std::size_t hole = nodes_[node].hash & slotMask_;
  while (slots_[hole].node != node) hole = (hole + 1) & slotMask_;
  slots_[hole] = Slot{};
  // Linear probing: move back every later entry of the run that could no
  // longer be found past the hole.
  for (std::size_t j = (hole + 1) & slotMask_; slots_[j].node != kNone; j = (j + 1) & slotMask_) {
    const std::size_t home = slots_[j].hash & slotMask_;
    const bool between = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (between) continue;
    slots_[hole] = slots_[j];
    slots_[j] = Slot{};
    hole = j;
  }
}

void HeardList::Unlink(std::uint32_t node) {
  Link& link = links_[node];
  if (link.prev != kNone) {
    links_[link.prev].next = link.next;
  } else {
    head_ = link.next;
  }
  if (link.next != kNone) {
    links_[link.next].prev = link.prev;
  } else {
    tail_ = link.prev;
  }
  link = Link{};
}

void HeardList::PushFront(std::uint32_t node) {
  links_[node] = Link{kNone, head_};
  if (head_ != kNone) links_[head_].prev = node;
  head_ = node;
  if (tail_ == kNone) tail_ = node;
}

HeardList::Node& HeardList::Touch(std::string_view call, std::int64_t nowMs) {
  call = CutCall(call);
  const std::uint64_t hash = HashCall(call);
  std::uint32_t index = FindNode(call, hash);
  if (index == kNone) {
    if (nodes_.size() < capacity_) {
      if (SlotCountFor(nodes_.size() + 1) > slots_.size()) GrowIndex();
      index = static_cast<std::uint32_t>(nodes_.size());
      nodes_.emplace_back();
      links_.emplace_back();
    } else {
      // Full: the station heard least recently makes room.
      index = tail_;
      IndexErase(index);
      Unlink(index);
    }
    Node& fresh = nodes_[index];
    fresh = Node{};
    fresh.hash = hash;
    fresh.call.Assign(call);
    fresh.firstMs = nowMs;
    IndexInsert(index);
    PushFront(index);
  } else if (index != head_) {
    Unlink(index);
    PushFront(index);
  }
  Node& node = nodes_[index];
  node.lastMs = nowMs;
  ++node.count;
  return node;
}

void HeardList::NoteFrame(const FrameRecord& frame, std::int64_t nowMs) {
  Node& node = Touch(frame.source, nowMs);
  // The path text is built in place, cut where the room ends.
  char* out = node.path.bytes;
  std::size_t length = 0;
  const PathElement* lastRepeated = nullptr;
  for (const PathElement& via : frame.path) {
    // A via is at most 9 characters; with its comma and mark it fits in 11.
    if (length + 11 > kMaxHeardPath) break;
    if (length > 0) out[length++] = ',';
    const std::size_t n = std::min<std::size_t>(via.call.size(), 9);
    std::copy_n(via.call.data(), n, out + length);
    length += n;
    if (via.repeated) {
      out[length++] = '*';
      lastRepeated = &via;
    }
  }
  node.path.length = static_cast<std::uint8_t>(length);
  node.direct = lastRepeated == nullptr;
  if (node.direct) {
    node.lastDirectMs = nowMs;
    node.via.length = 0;
  } else {
    node.lastViaMs = nowMs;
    node.via.Assign(lastRepeated->call);
  }
  const std::string_view info(reinterpret_cast<const char*>(frame.info.data()),
                              static_cast<std::size_t>(frame.infoLength));
  if (CarriesPosition(info)) AssignIfChanged(node.position, info);
}

void HeardList::NoteLine(std::string_view source, std::string_view path, std::string_view info,
                         std::int64_t nowMs) {
  Node& node = Touch(source, nowMs);
  node.path.Assign(path);
  node.direct = true;
  node.lastDirectMs = nowMs;
  if (CarriesPosition(info)) AssignIfChanged(node.position, info);
}

void HeardList::NoteLimited(std::string_view call, std::int64_t nowMs) {
  call = CutCall(call);
  const std::uint32_t index = FindNode(call, HashCall(call));
  if (index == kNone) return;
  ++nodes_[index].limited;
  nodes_[index].lastLimitedMs = nowMs;
}

HeardEntry HeardList::EntryOf(const Node& node) const {
  HeardEntry entry;
  entry.call.assign(node.call.view());
  entry.firstMs = node.firstMs;
  entry.lastMs = node.lastMs;
  entry.lastDirectMs = node.lastDirectMs;
  entry.lastViaMs = node.lastViaMs;
  entry.count = node.count;
  entry.limited = node.limited;
  entry.lastLimitedMs = node.lastLimitedMs;
  entry.direct = node.direct;
  entry.via.assign(node.via.view());
  entry.path.assign(node.path.view());
  entry.position.assign(node.position.view());
  return entry;
}

std::optional<HeardEntry> HeardList::Find(std::string_view call) const {
  call = CutCall(call);
  const std::uint32_t node = FindNode(call, HashCall(call));
  if (node == kNone) return std::nullopt;
  return EntryOf(nodes_[node]);
}

std::int64_t HeardList::LastHeardMs(std::string_view call) const {
  call = CutCall(call);
  const std::uint32_t index = FindNode(call, HashCall(call));
  return index == kNone ? 0 : nodes_[index].lastMs;
}

bool HeardList::HeardWithin(std::string_view call, std::int64_t nowMs, std::int64_t windowMs,
                            HeardHow how) const {
  call = CutCall(call);
  const std::uint32_t index = FindNode(call, HashCall(call));
  if (index == kNone) return false;
  const Node& node = nodes_[index];
  std::int64_t when = node.lastMs;
  if (how == HeardHow::Direct) when = node.lastDirectMs;
  if (how == HeardHow::ViaDigipeater) when = node.lastViaMs;
  return when != 0 && nowMs - when <= windowMs;
}

std::vector<HeardEntry> HeardList::Snapshot() const {
  std::vector<HeardEntry> entries;
  entries.reserve(nodes_.size());
  for (std::uint32_t i = head_; i != kNone; i = links_[i].next)
    entries.push_back(EntryOf(nodes_[i]));
  return entries;
}

}  // namespace kelvarin
