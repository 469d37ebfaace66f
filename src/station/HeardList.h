#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packet/Callsign.h"
#include "packet/FrameRecord.h"

namespace kelvarin {

inline constexpr std::size_t kDefaultHeardCapacity = 10000;
// Texts an entry keeps, each cut to its room: a call (a callsign text is at
// most 9 characters), the path of eight vias with their marks, and the start
// of a position report (it is for people to read).
inline constexpr std::size_t kMaxHeardCall = 15;
inline constexpr std::size_t kMaxHeardPath = 95;
inline constexpr std::size_t kMaxHeardPositionText = 100;
// A frame's path is kept as its first eight vias (all that AX.25 allows).
inline constexpr std::size_t kMaxHeardVias = 8;

// One station heard, as the list shows it. Times are milliseconds since 1970
// from the station's clock.
struct HeardEntry {
  std::string call;
  std::int64_t firstMs = 0;
  std::int64_t lastMs = 0;
  // Last heard directly (no via repeated) and through a digipeater; 0 never.
  std::int64_t lastDirectMs = 0;
  std::int64_t lastViaMs = 0;
  std::uint64_t count = 0;
  bool direct = true;    // how it was heard last
  std::string via;       // the last repeated via when it was last heard through one
  std::string path;      // the last path, "WIDE1*,WIDE2-1"
  std::string position;  // the last information field that carried a position
  // Frames of this station the digipeater held back by a rate limit, and
  // when the last one was; 0 never.
  std::uint64_t limited = 0;
  std::int64_t lastLimitedMs = 0;
};

enum class HeardHow : std::uint8_t { Any, Direct, ViaDigipeater };

// The stations heard on one port (or from APRS-IS), at most `capacity` of
// them: when full, the one heard least recently makes room.
//
// A busy port updates it for every frame, so an update must stay well under
// the cost of the digipeat: each entry is one block of plain fields and
// fixed text buffers (no allocation, no pointer to chase), found by an
// open-addressing hash index whose slots carry enough of the hash to skip
// other stations without reading them, and the recency order is a linked
// list kept in its own small array, so moving a station to the front does
// not touch its neighbours' entries. A frame's path is kept as its address
// bytes, one fixed-size copy, and made into text only when the entry is read:
// frames are heard far more often than the list is looked at.
class HeardList {
 public:
  explicit HeardList(std::size_t capacity = kDefaultHeardCapacity);

  // Shrinking drops the least recently heard stations first.
  void SetCapacity(std::size_t capacity);
  std::size_t capacity() const { return capacity_; }
  std::size_t size() const { return nodes_.size(); }

  // A frame heard on RF, as DecodeFrame left it: source, path (from the
  // record's address bytes), position.
  void NoteFrame(const FrameRecord& frame, std::int64_t nowMs);
  // A line from APRS-IS: its source and the path as the line gives it.
  void NoteLine(std::string_view source, std::string_view path, std::string_view info,
                std::int64_t nowMs);

  // A frame of `call` (already noted as heard) that a rate limit held back.
  // The recency order does not change: the frame was heard, not repeated.
  void NoteLimited(std::string_view call, std::int64_t nowMs);

  std::optional<HeardEntry> Find(std::string_view call) const;
  // When `call` was last heard; 0 when it is not in the list.
  std::int64_t LastHeardMs(std::string_view call) const;
  // Heard within `windowMs` before `nowMs` (in the way `how` asks).
  bool HeardWithin(std::string_view call, std::int64_t nowMs, std::int64_t windowMs,
                   HeardHow how = HeardHow::Any) const;

  // Every entry, most recently heard first.
  std::vector<HeardEntry> Snapshot() const;
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (const HeardEntry& entry : Snapshot()) visit(entry);
  }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  // No 32-bit checksum has this value.
  static constexpr std::uint64_t kNoContent = ~std::uint64_t{0};
  template <std::size_t N>
  struct Text {
    std::uint8_t length = 0;
    char bytes[N];
    std::string_view view() const { return {bytes, length}; }
    void Assign(std::string_view text) {
      length = static_cast<std::uint8_t>(std::min(text.size(), N));
      std::char_traits<char>::copy(bytes, text.data(), length);
    }
  };
  // A call of up to 15 bytes as two 8-byte words and its length: found and
  // compared without a byte loop or a library call.
  struct CallKey {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::size_t length = 0;
    bool operator==(const CallKey&) const = default;
  };
  [[gnu::always_inline]] static inline CallKey KeyOf(std::string_view call);
  [[gnu::always_inline]] static inline std::uint32_t HashOf(const CallKey& key);

  // What a frame updates comes first, in two cache lines: the key, times
  // and count, then the path. The hash is worked out again from the key
  // when the index needs it, which is only when a station comes or goes.
  struct alignas(64) Node {
    CallKey key;
    std::int64_t lastMs = 0;
    std::uint64_t count = 0;
    std::int64_t lastDirectMs = 0;
    std::int64_t lastViaMs = 0;
    // The content checksum of the last frame looked at for a position
    // (kNoContent after an APRS-IS line): a station mostly sends the same
    // frame again, and then there is nothing to look at.
    std::uint64_t lastContent = kNoContent;
    bool direct = true;
    // Where the last path is: the address bytes of a frame's vias (with a
    // bit for each via marked repeated), or the text of an APRS-IS line.
    bool pathIsText = false;
    std::uint8_t vias = 0;
    std::uint8_t repeatedVias = 0;
    std::array<std::uint8_t, kMaxHeardVias * kAddressSize> viaAddresses;
    Text<kMaxHeardPositionText> position;
    std::int64_t firstMs = 0;
    std::uint64_t limited = 0;
    std::int64_t lastLimitedMs = 0;
    Text<kMaxHeardCall> call;
    Text<kMaxHeardPath> path;
  };
  struct Link {
    std::uint32_t prev = kNone;
    std::uint32_t next = kNone;
  };

  // The node of `call`, made (or taken from the least recently heard) when
  // it is new, its count, time and recency brought up to date.
  // Both inlined into the per-frame update, where each call cost as much
  // as the work it did.
  [[gnu::always_inline]] inline Node& Touch(std::string_view call, std::int64_t nowMs);
  // A station not in the list: its new node, made or taken from the least
  // recently heard. Kept out of the per-frame update, which it would
  // otherwise burden with its stack frame and that frame's guard; it works
  // out the key again rather than take the caller's by address, which
  // would bring the guard back.
  [[gnu::noinline]] std::uint32_t Admit(std::string_view call, std::int64_t nowMs);
  [[gnu::always_inline]] inline std::uint32_t FindNode(const CallKey& key,
                                                       std::uint32_t hash) const;
  std::uint32_t FindNode(std::string_view call) const;
  void Unlink(std::uint32_t node);
  void PushFront(std::uint32_t node);
  // Twice the slots, every node indexed again: the index grows with the
  // list, so a port that hears few stations (or one of hundreds an engine
  // may offer) does not hold a table sized for the bound.
  void GrowIndex();
  void IndexInsert(std::uint32_t node);
  void IndexErase(std::uint32_t node);
  HeardEntry EntryOf(const Node& node) const;

  std::size_t capacity_;
  std::vector<Node> nodes_;
  // Open addressing, linear probing. A slot keeps its node's hash, so a
  // probe and a shift-back read no node but the one sought; a hash's home
  // slot is its top bits.
  struct Slot {
    std::uint32_t node = kNone;
    std::uint32_t hash = 0;
  };
  void ResetSlots(std::size_t count);  // empty, `count` a power of two
  std::size_t HomeOf(std::uint32_t hash) const { return hash >> slotShift_; }
  std::vector<Slot> slots_;
  std::size_t slotMask_ = 0;
  int slotShift_ = 32;
  std::vector<Link> links_;  // beside nodes_, most recent first from head_
  std::uint32_t head_ = kNone;
  std::uint32_t tail_ = kNone;
};

}  // namespace kelvarin
