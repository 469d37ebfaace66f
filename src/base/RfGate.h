#pragma once

#include <cstdint>
#include <span>

namespace kelvarin {

// Where the RF to Internet gate takes heard or digipeated frames. The gate
// decodes the raw bytes itself and refuses what it cannot decode.
class RfGate {
 public:
  virtual ~RfGate() = default;
  virtual void GateRfFrame(std::span<const std::uint8_t> raw, int port) = 0;
};

}  // namespace kelvarin
