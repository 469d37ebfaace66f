#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "base/OutcomeName.h"
#include "engine/PortList.h"
#include "gateway/ServerLine.h"

namespace kelvarin {

// What became of a frame heard on RF on its way to APRS-IS. The reasons
// after NotSent are those of the gate that follows the APRS-IS IGate rules
// (IGATERULES): every frame it keeps off the Internet has its own name.
enum class Rf2iReason : std::uint8_t {
  Gated,              // the line went to the server
  GateOff,            // the port gates nothing
  NotDigipeatedByUs,  // the port gates only what it digipeats, and this was not
  NoServer,           // no APRS-IS client
  NotConnected,       // a client, but its connection is down
  BadFrame,           // the frame does not decode
  NotSent,            // the client would not take the line (its send queue is full)
  NotUi,              // control is not UI (0x03, or 0x13 with the P/F bit)
  NotAprsPid,         // PID is not 0xF0 (no layer 3)
  BadAddress,         // an empty call in the address field
  TcpIp,              // TCPIP in the path: it came from the Internet
  TcpXx,              // TCPXX in the path
  NoGate,             // NOGATE in the path: the sender asks not to be gated
  RfOnly,             // RFONLY in the path
  EmptyInfo,          // nothing to gate
  Query,              // a generic query ('?'): meant for stations in range
  ThirdPartyTcpIp,    // third-party frame whose inner header holds TCPIP or TCPXX
  ThirdPartyNested,   // third-party frame inside a third-party frame
  ThirdPartyBad,      // third-party frame whose inner header cannot be read
  TooLong,            // the line would be longer than the servers take
  InvalidCall,        // the port's call is no call to gate under
  Unverified,         // the server has not verified the login (or it is receive-only)
  Count
};
inline constexpr std::size_t kRf2iReasonCount = static_cast<std::size_t>(Rf2iReason::Count);

// What became of a usable server line on its way to RF. The reasons after
// NotSent are those of the gate that follows the APRS-IS IGate rules.
enum class I2rfReason : std::uint8_t {
  Gated,              // sent on at least one port
  NoFilter,           // the filter list is empty
  NotInFilter,        // the source begins with no filter entry
  PositionTooShort,   // a position without room for its symbol
  CategoryOff,        // its station type is not gated
  NoPort,             // no port is chosen for Internet packets (where it would go)
  InvalidCall,        // the chosen ports have no call fit for the air
  NotSent,            // ports chosen, but no unit reached the engine
  TcpXx,              // TCPXX in the path
  NoGate,             // NOGATE in the path
  RfOnly,             // RFONLY in the path
  Qax,                // qAX in the path: the server could not verify its sender
  AddresseeNotHeard,  // a message to a station not heard on RF lately
  SenderOnRf,         // the sender was heard on RF within the last minute
  AddresseeOnIs,      // the addressee was heard on APRS-IS more recently than on RF
  RateLimited,        // the port's rate limit is reached
  Duplicate,          // the same packet went out on the port within 60 s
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
