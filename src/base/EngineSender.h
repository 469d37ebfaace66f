#pragma once

#include <cstdint>
#include <span>

namespace kelvarin {

// Writes one complete engine unit (header and data) to the packet engine.
// The runtime's engine connection implements it; tests record the units.
// A failed write is lost without notice, as every send to the engine is.
class EngineSender {
 public:
  virtual ~EngineSender() = default;
  virtual void SendUnit(std::span<const std::uint8_t> unit) = 0;
};

}  // namespace kelvarin
