#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "base/OutcomeName.h"
#include "engine/PortList.h"
#include "gateway/ServerLine.h"

namespace kelvarin {

// What became of a frame heard on RF on its way to APRS-IS.
enum class Rf2iReason : std::uint8_t {
  Gated,              // the line went to the server
  GateOff,            // the port gates nothing
  NotDigipeatedByUs,  // the port gates only what it digipeats, and this was not
  NoServer,           // no APRS-IS client
  NotConnected,       // a client, but its connection is down
  BadFrame,           // the frame does not decode
  NotSent,            // the client would not take the line (its send queue is full)
  Count
};
inline constexpr std::size_t kRf2iReasonCount = static_cast<std::size_t>(Rf2iReason::Count);

// What became of a usable server line on its way to RF.
enum class I2rfReason : std::uint8_t {
  Gated,             // sent on at least one port
  NoFilter,          // the filter list is empty
  NotInFilter,       // the source begins with no filter entry
  PositionTooShort,  // a position without room for its symbol
  CategoryOff,       // its station type is not gated
  NoPort,            // no port is chosen for Internet packets
  InvalidCall,       // the chosen ports have no call fit for the air
  NotSent,           // ports chosen, but no unit reached the engine
  Count
};
inline constexpr std::size_t kI2rfReasonCount = static_cast<std::size_t>(I2rfReason::Count);

inline constexpr std::size_t kServerLineResultCount =
    static_cast<std::size_t>(ServerLineResult::Count);

// The sends of one line gated to RF: the ports it went out on, and the ports
// chosen where it did not (no engine, or a unit the engine link refused).
struct I2rfSends {
  std::bitset<kMaxPorts> sentOn;
  int chosen = 0;
  int refused = 0;
  int invalidCall = 0;
};

const OutcomeName& DescribeRf2iReason(Rf2iReason reason);
const OutcomeName& DescribeI2rfReason(I2rfReason reason);
const OutcomeName& DescribeServerLineResult(ServerLineResult result);

}  // namespace kelvarin
