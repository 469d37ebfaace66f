#include "station/HeardList.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kelvarin {

namespace {

std::string_view CutCall(std::string_view call) { return call.substr(0, kMaxHeardCall); }

std::size_t SlotCountFor(std::size_t capacity) {
  std::size_t slots = 16;
  while (slots < capacity * 2) slots *= 2;
  return slots;
}

// A switch rather than a search of "!=/@'`": this runs for every frame heard,
// and the search was a library call.
bool CarriesPosition(std::string_view info) {
  if (info.empty()) return false;
  switch (info.front()) {
    case '!':
    case '=':
    case '/':
    case '@':
    case '\'':
    case '`':
      return true;
    default:
      return false;
  }
}

// Most stations send the same position again and again: comparing is
// cheaper than the copy (which the compiler makes a slow string move).
template <typename Text>
void AssignIfChanged(Text& text, std::string_view value) {
  value = value.substr(0, sizeof text.bytes);
  if (text.view() != value) text.Assign(value);
}

}  // namespace

inline HeardList::CallKey HeardList::KeyOf(std::string_view call) {
  // Two loads that overlap when the call is shorter than their sum: with the
  // length, they say every byte.
  CallKey key;
  const char* p = call.data();
  const std::size_t n = call.size();
  key.length = n;
  if (n >= 8) {
    std::memcpy(&key.head, p, 8);
    std::memcpy(&key.tail, p + n - 8, 8);
  } else if (n >= 4) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    key.head = low | static_cast<std::uint64_t>(high) << 32;
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      key.head |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    }
  }
  return key;
}

inline std::uint32_t HeardList::HashOf(const CallKey& key) {
  // Two multiplications side by side, their top half kept: its every bit
  // depends on every byte of the call, and the index takes its slot from
  // the top bits. A finishing mix of the low bits would put two more
  // multiplications in line before the first probe.
  const std::uint64_t h =
      key.head * 0x9E3779B97F4A7C15ull ^ (key.tail + key.length) * 0xbf58476d1ce4e5b9ull;
  return static_cast<std::uint32_t>(h >> 32);
}

void HeardList::ResetSlots(std::size_t count) {
  slots_.assign(count, Slot{});
  slotMask_ = count - 1;
  slotShift_ = 32;
  while (count > 1) {
    count >>= 1;
    --slotShift_;
  }
}

HeardList::HeardList(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {
  ResetSlots(SlotCountFor(1));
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
  ResetSlots(SlotCountFor(nodes_.size()));
  for (std::uint32_t i = static_cast<std::uint32_t>(nodes_.size()); i-- > 0;) {
    IndexInsert(i);
    PushFront(i);
  }
}

void HeardList::GrowIndex() {
  ResetSlots(slots_.size() * 2);
  for (std::uint32_t i = 0; i < nodes_.size(); ++i) IndexInsert(i);
}

inline std::uint32_t HeardList::FindNode(const CallKey& key, std::uint32_t hash) const {
  for (std::size_t s = HomeOf(hash);; s = (s + 1) & slotMask_) {
    const Slot& slot = slots_[s];
    if (slot.node == kNone) return kNone;
    if (slot.hash == hash && nodes_[slot.node].key == key) return slot.node;
  }
}

std::uint32_t HeardList::FindNode(std::string_view call) const {
  const CallKey key = KeyOf(CutCall(call));
  return FindNode(key, HashOf(key));
}

void HeardList::IndexInsert(std::uint32_t node) {
  const std::uint32_t hash = HashOf(nodes_[node].key);
  std::size_t s = HomeOf(hash);
  while (slots_[s].node != kNone) s = (s + 1) & slotMask_;
  slots_[s] = Slot{node, hash};
}

void HeardList::IndexErase(std::uint32_t node) {
  std::size_t hole = HomeOf(HashOf(nodes_[node].key));
  while (slots_[hole].node != node) hole = (hole + 1) & slotMask_;
  slots_[hole] = Slot{};
  // Linear probing: move back every later entry of the run that could no
  // longer be found past the hole.
  for (std::size_t j = (hole + 1) & slotMask_; slots_[j].node != kNone; j = (j + 1) & slotMask_) {
    const std::size_t home = HomeOf(slots_[j].hash);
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

std::uint32_t HeardList::Admit(std::string_view call, std::int64_t nowMs) {
  const CallKey key = KeyOf(call);
  std::uint32_t index = kNone;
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
  fresh.key = key;
  fresh.call.Assign(call);
  fresh.firstMs = nowMs;
  IndexInsert(index);
  PushFront(index);
  return index;
}

inline HeardList::Node& HeardList::Touch(std::string_view call, std::int64_t nowMs) {
  call = CutCall(call);
  const CallKey key = KeyOf(call);
  const std::uint32_t hash = HashOf(key);
  std::uint32_t index = FindNode(key, hash);
  if (index == kNone) {
    index = Admit(call, nowMs);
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
  // All eight vias' bytes in one copy whatever the path's length: a fixed
  // size is a few vector moves, where a copy per via was a call each.
  static_assert(ViaOffset(0) + sizeof node.viaAddresses <= sizeof frame.raw);
  static_assert(offsetof(Node, position) <= 128, "a frame's update spans two cache lines");
  std::memcpy(node.viaAddresses.data(), frame.raw.data() + ViaOffset(0), sizeof node.viaAddresses);
  const std::size_t vias = std::min(frame.path.size(), kMaxHeardVias);
  std::uint8_t repeated = 0;
  for (std::size_t i = 0; i < vias; ++i) {
    if (frame.path[i].repeated) repeated |= static_cast<std::uint8_t>(1u << i);
  }
  node.pathIsText = false;
  node.vias = static_cast<std::uint8_t>(vias);
  node.repeatedVias = repeated;
  node.direct = repeated == 0;
  (node.direct ? node.lastDirectMs : node.lastViaMs) = nowMs;
  // The checksum covers source, destination and information field, the
  // same one by which the digipeater tells a duplicate: an equal one means
  // this information field is the last one's, and the position stands (two
  // different fields share a checksum once in 2^32, as for that check).
  if (node.lastContent == frame.contentCrc) return;
  node.lastContent = frame.contentCrc;
  const std::string_view info(reinterpret_cast<const char*>(frame.info.data()),
                              static_cast<std::size_t>(frame.infoLength));
  if (!CarriesPosition(info)) return;
  // New content: copy the whole room, whatever the field's length. The
  // record's field has that many bytes to read, and a copy of fixed size is
  // a few vector moves, where one of the field's length was a string move
  // that cost more than the rest of the update together.
  static_assert(sizeof frame.info >= sizeof node.position.bytes);
  std::memcpy(node.position.bytes, info.data(), sizeof node.position.bytes);
  node.position.length =
      static_cast<std::uint8_t>(std::min(info.size(), sizeof node.position.bytes));
}

void HeardList::NoteLine(std::string_view source, std::string_view path, std::string_view info,
                         std::int64_t nowMs) {
  Node& node = Touch(source, nowMs);
  node.pathIsText = true;
  node.path.Assign(path);
  node.direct = true;
  node.lastDirectMs = nowMs;
  node.lastContent = kNoContent;
  if (CarriesPosition(info)) AssignIfChanged(node.position, info);
}

void HeardList::NoteLimited(std::string_view call, std::int64_t nowMs) {
  const std::uint32_t index = FindNode(call);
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
  if (node.pathIsText) {
    entry.path.assign(node.path.view());
  } else {
    for (std::size_t i = 0; i < node.vias; ++i) {
      const std::string call = DecodeCallsign(std::span<const std::uint8_t, kAddressSize>(
          &node.viaAddresses[i * kAddressSize], kAddressSize));
      if (i > 0) entry.path += ',';
      entry.path += call;
      if ((node.repeatedVias >> i & 1u) != 0) {
        entry.path += '*';
        entry.via = call;  // the last one marked is the one it came through
      }
    }
  }
  entry.position.assign(node.position.view());
  return entry;
}

std::optional<HeardEntry> HeardList::Find(std::string_view call) const {
  const std::uint32_t node = FindNode(call);
  if (node == kNone) return std::nullopt;
  return EntryOf(nodes_[node]);
}

std::int64_t HeardList::LastHeardMs(std::string_view call) const {
  const std::uint32_t index = FindNode(call);
  return index == kNone ? 0 : nodes_[index].lastMs;
}

bool HeardList::HeardWithin(std::string_view call, std::int64_t nowMs, std::int64_t windowMs,
                            HeardHow how) const {
  const std::uint32_t index = FindNode(call);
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
