#include "engine/UnitReceiver.h"

#include <algorithm>
#include <cstring>

namespace kelvarin {

namespace {

// Port numbers this high are not real radio ports; the engine's units that
// carry them are treated as concerning port 0.
constexpr std::int32_t kFirstInvalidPort = 250;

}  // namespace

void UnitReceiver::Feed(std::span<const std::uint8_t> chunk, UnitHandler& handler) {
  if (broken_) return;
  std::size_t position = 0;
  // A header completed by the last bytes of a chunk may announce no data, so
  // the data step runs once more after the chunk is used up.
  while (position < chunk.size() || state_ == State::HaveHeader) {
    if (state_ != State::HaveHeader) {
      position += TakeHeaderBytes(chunk.subspan(position), handler);
      if (state_ != State::HaveHeader || broken_) break;
    }
    const std::size_t used = TakeDataBytes(chunk.subspan(position), handler);
    position += used;
    if (state_ == State::HaveHeader) break;  // chunk ended inside the data
  }
}

std::size_t UnitReceiver::TakeHeaderBytes(std::span<const std::uint8_t> bytes,
                                          UnitHandler& handler) {
  const std::size_t used = std::min(bytes.size(), kUnitHeaderSize - headerFill_);
  if (used > 0) std::memcpy(&headerBytes_[headerFill_], bytes.data(), used);
  headerFill_ += used;
  if (headerFill_ < kUnitHeaderSize) {
    state_ = headerFill_ == 0 ? State::ExpectHeader : State::PartialHeader;
    return used;
  }

  unit_.header = DecodeUnitHeader(headerBytes_);
  if (unit_.header.port >= kFirstInvalidPort) unit_.header.port = 0;
  headerFill_ = 0;
  dataFill_ = 0;
  // A unit too large for the data buffer cannot be handed out; dropping its
  // data as it arrives keeps every later unit in step.
  if (unit_.header.dataLength > kMaxSkippableDataLength) {
    // Nothing is pending any more, however the header arrived.
    broken_ = true;
    state_ = State::ExpectHeader;
    handler.OnStreamOutOfStep(unit_.header);
    return used;
  }
  skipping_ = unit_.header.dataLength > kMaxReceiveDataLength;
  skipRemaining_ = skipping_ ? unit_.header.dataLength : 0;
  if (skipping_) {
    ++oversizedUnits_;
    handler.OnUnitSkipped(unit_.header);
  }
  state_ = State::HaveHeader;
  return used;
}

std::size_t UnitReceiver::TakeDataBytes(std::span<const std::uint8_t> bytes, UnitHandler& handler) {
  if (skipping_) {
    const std::size_t used = std::min<std::size_t>(bytes.size(), skipRemaining_);
    skipRemaining_ -= static_cast<std::uint32_t>(used);
    if (skipRemaining_ == 0) {
      skipping_ = false;
      state_ = State::ExpectHeader;
    }
    return used;
  }

  const std::size_t used = std::min(bytes.size(), unit_.header.dataLength - dataFill_);
  if (used > 0) std::memcpy(&data_[dataFill_], bytes.data(), used);
  dataFill_ += used;
  if (dataFill_ < unit_.header.dataLength) return used;

  data_[dataFill_] = 0;
  state_ = State::ExpectHeader;
  unit_.data = std::span<const std::uint8_t>(data_.data(), dataFill_);
  handler.OnUnit(unit_);
  return used;
}

UnitReceiver::State UnitReceiver::state() const { return state_; }

std::uint64_t UnitReceiver::oversizedUnits() const { return oversizedUnits_; }

}  // namespace kelvarin
