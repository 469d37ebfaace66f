#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/SettingsStore.h"
#include "engine/PortList.h"
#include "gateway/GatewayOutcome.h"
#include "gateway/InternetToRf.h"

namespace kelvarin {

// Where the gate learns who was heard where. It asks only for spans of time
// back from now, so the heard lists may keep their own clock.
class HeardQuery {
 public:
  virtual ~HeardQuery() = default;
  // Heard on RF on `port` within the last `windowMs`, directly or through a
  // digipeater.
  virtual bool HeardOnRfWithin(int port, std::string_view call, std::int64_t windowMs) const = 0;
  // A line from `call` came from APRS-IS after it was last heard on RF.
  virtual bool HeardOnIsSinceRf(std::string_view call) const = 0;
};

// Frames gated to RF per port: per minute and per 5 minutes.
struct IgateTxLimit {
  int perMinute = 6;
  int perFiveMinutes = 20;
};
// "6,20"; anything that is not two positive numbers gives the defaults.
IgateTxLimit ParseIgateTxLimit(std::string_view text);

// The settings of the rules, read with the Internet to RF settings.
struct IgateRulesSettings {
  bool enabled = false;      // IGATERULES
  int heardMinutes = 60;     // IGHEARDMIN
  IgateTxLimit txLimit;      // IGTXLIMIT
  std::string serverFilter;  // IGFILTER
};
IgateRulesSettings LoadIgateRulesSettings(const SettingsStore& store);

// How a line was judged: a message, a courtesy position after one, or any
// other packet (prefix filter and category switches).
enum class IgateTxKind : std::uint8_t { Other, Message, CourtesyPosition };

struct IgateTxResult {
  I2rfReason reason = I2rfReason::NoPort;
  IgateTxKind kind = IgateTxKind::Other;
  // The ports it went out on, and the units the engine link refused.
  I2rfSends sends;
};

// The addressee of an APRS message (":ADDRESSEE:text", blanks after the
// name dropped), or empty when `info` is no message: bulletins and group
// messages (BLN, NWS, SKY, CWA, BOM) and what a station sends itself count
// as other packets.
std::string_view MessageAddressee(std::string_view source, std::string_view info);
// A position report a courtesy position may be: ! = / @ and Mic-E.
bool IsPositionPacket(std::string_view info);

// A usable server line, as the gate under the rules needs it.
struct IgateTxLine {
  std::string_view source;
  std::string_view destination;
  std::string_view path;  // the header after the destination, "TCPIP*,qAC,T2TEST"
  std::string_view info;
};

// The Internet to RF gate under the IGate rules. It remembers what it sent:
// the per-port rate counts, the 60-second duplicate table and the senders
// whose message it gated (for their courtesy position).
class IgateToRf {
 public:
  static constexpr std::int64_t kSenderOnRfMs = std::int64_t{60} * 1000;
  static constexpr std::int64_t kDuplicateMs = std::int64_t{60} * 1000;
  static constexpr std::int64_t kCourtesyMs = std::int64_t{30} * 60 * 1000;
  static constexpr int kPriorityFactor = 3;

  // `portCount` is the number of radio ports the engine has: a message's
  // addressee may have been heard on any of them.
  IgateTxResult Gate(const I2rfTarget& target, int portCount, const IgateRulesSettings& rules,
                     const HeardQuery& heard, const IgateTxLine& line, std::int64_t nowMs);

 private:
  struct Sent {
    std::string key;  // "SRC>DST:info"
    std::int64_t ms;
  };
  struct PortHistory {
    std::deque<std::int64_t> sends;  // gated in the last 5 minutes
    std::deque<Sent> recent;         // gated in the last 60 s
  };
  struct Courtesy {
    std::int64_t ms;
    std::bitset<kMaxPorts> ports;
  };

  PortHistory& History(int port);
  void Forget(std::int64_t nowMs);

  std::vector<PortHistory> ports_;
  std::unordered_map<std::string, Courtesy> courtesy_;
  std::string key_;
};

// Ports enabled for Internet packets (I2RF_RP_n) whose call may transmit.
std::bitset<kMaxPorts> I2rfPorts(const I2rfSettings& settings);

}  // namespace kelvarin
