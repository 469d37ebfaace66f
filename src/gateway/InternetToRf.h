#pragma once

#include <cstdint>
#include <string_view>

#include "base/EngineSender.h"
#include "base/MonitorSink.h"
#include "base/SettingsStore.h"
#include "gateway/GatewayOutcome.h"
#include "gateway/I2rfSettings.h"
#include "gateway/ServerLine.h"

namespace kelvarin {

// Packets relayed from the Internet go out from the port's call to this
// destination.
inline constexpr std::string_view kI2rfDestination = "APTQVD";

// What decides whether a line may go to RF: the flag of the same name.
enum class I2rfClass : std::uint8_t {
  Fixed,
  Vehicle,
  Weather,
  Digi,
  Ip,
  Object,
  Msg,
  PositionTooShort,  // a position without room for its symbol: never gated
};

// Class of an information field, from its data type identifier and, for
// '=' and '@' positions, from the position's symbol.
I2rfClass ClassifyI2rf(std::string_view info);

// The flag that a class is gated by (0 for PositionTooShort).
int I2rfFlag(const I2rfSettings& settings, I2rfClass cls);

enum class I2rfOutcome : std::uint8_t {
  NoFilter,          // the filter list is empty: nothing is gated
  NotInFilter,       // the source begins with no filter entry
  PositionTooShort,  // see I2rfClass
  CategoryOff,       // the deciding flag is off
  Passed,            // sent on every enabled port (when there is an engine)
};

// What the gate needs from the station at the moment a line arrives: the
// settings as last loaded (ports and calls included) and the engine.
struct I2rfTarget {
  const I2rfSettings& settings;
  EngineSender* engine = nullptr;  // null while there is no engine connection
};

// Sends the line as a third-party UI frame on every enabled radio port when
// its source passes the filter and its class is enabled. A port whose call is
// refused by IsTransmitCall is skipped. `sends`, when given, learns which
// ports it went out on.
I2rfOutcome GateToRf(const I2rfTarget& target, std::string_view source,
                     std::string_view destination, std::string_view info,
                     I2rfSends* sends = nullptr);

// The reason name of a gating decision and its sends.
I2rfReason I2rfReasonOf(I2rfOutcome outcome, const I2rfSends& sends);

// What the station does with each usable server line: offer it to the gate,
// then show it in the "All" and "GateWay" monitors.
I2rfReason HandleServerLine(const ServerLineRecord& line, const I2rfTarget& target,
                            MonitorSink& monitor, I2rfSends* sends = nullptr);

}  // namespace kelvarin
