#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/UnitHandler.h"
#include "engine/EngineUnit.h"

namespace kelvarin {

struct EngineUnit {
  UnitHeader header;  // `port` of 250 or more already replaced by 0
  // The unit's data; valid only during the OnUnit call. A zero byte follows
  // it in memory, so text units can be read as C text.
  std::span<const std::uint8_t> data;
};

// Turns the engine's byte stream back into units. Fed chunks of any size; a
// unit split anywhere comes out once, whole, when its last byte arrives, and
// several units in one chunk come out in order. A unit announcing more data
// than kMaxReceiveDataLength is skipped (its data is dropped as it arrives)
// so the stream stays in step. A header announcing more than
// kMaxSkippableDataLength cannot come from an engine in step with us (its
// largest units are a few kilobytes, and dropping a megabyte to stay in step
// is still cheap): the receiver then takes nothing more, and the
// connection's owner starts over with a new connection.
inline constexpr std::uint32_t kMaxSkippableDataLength = 1u << 20;

class UnitReceiver {
 public:
  enum class State : std::uint8_t { ExpectHeader = 0, HaveHeader = 1, PartialHeader = 2 };

  void Feed(std::span<const std::uint8_t> chunk, UnitHandler& handler);
  State state() const;
  // Units skipped because their data did not fit.
  std::uint64_t oversizedUnits() const;
  // The stream is out of step (see kMaxSkippableDataLength); Feed ignores
  // everything from then on.
  bool broken() const { return broken_; }

 private:
  // Returns how many bytes of `bytes` it used.
  std::size_t TakeHeaderBytes(std::span<const std::uint8_t> bytes, UnitHandler& handler);
  std::size_t TakeDataBytes(std::span<const std::uint8_t> bytes, UnitHandler& handler);

  State state_ = State::ExpectHeader;
  std::array<std::uint8_t, kUnitHeaderSize> headerBytes_{};
  std::size_t headerFill_ = 0;
  // The unit being received; its data span is set when it is handed out.
  EngineUnit unit_;
  // The unit's data and the zero byte after it.
  std::array<std::uint8_t, kMaxReceiveDataLength + 1> data_{};
  std::size_t dataFill_ = 0;
  // Data bytes of an oversized unit still to be dropped.
  std::uint32_t skipRemaining_ = 0;
  bool skipping_ = false;
  bool broken_ = false;
  std::uint64_t oversizedUnits_ = 0;
};

}  // namespace kelvarin
