#include "gateway/IgateToRf.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "engine/OutgoingUnits.h"
#include "packet/CallCheck.h"
#include "settings/Keys.h"

namespace kelvarin {

namespace {

constexpr std::int64_t kMsPerMinute = std::int64_t{60} * 1000;
constexpr std::int64_t kRateWindowMs = 5 * kMsPerMinute;
// The most courtesy entries kept; the expired ones go first when it is full.
constexpr std::size_t kMaxCourtesy = 1000;

struct PathRule {
  std::string_view word;
  I2rfReason reason;
};
// Lines that must never reach RF, whoever they are from.
constexpr PathRule kPathRules[] = {
    {"TCPXX", I2rfReason::TcpXx},
    {"NOGATE", I2rfReason::NoGate},
    {"RFONLY", I2rfReason::RfOnly},
    {"qAX", I2rfReason::Qax},
};

// Addressee prefixes of bulletins and group messages: meant for everybody,
// so no one station's whereabouts decides them.
constexpr std::string_view kGroupPrefixes[] = {"BLN", "NWS", "SKY", "CWA", "BOM"};

constexpr std::size_t kAddresseeField = 9;

I2rfReason CheckPath(std::string_view path) {
  while (!path.empty()) {
    const std::size_t comma = path.find(',');
    std::string_view element = path.substr(0, comma);
    if (element.ends_with('*')) element.remove_suffix(1);
    for (const PathRule& rule : kPathRules) {
      if (element == rule.word) return rule.reason;
    }
    if (comma == std::string_view::npos) break;
    path.remove_prefix(comma + 1);
  }
  return I2rfReason::Gated;
}

bool PassesFilter(const std::vector<std::string>& filter, std::string_view source) {
  return std::any_of(filter.begin(), filter.end(),
                     [source](const std::string& prefix) { return source.starts_with(prefix); });
}

// The plain gate's filter and category switches.
I2rfOutcome FilterAndCategory(const I2rfSettings& settings, std::string_view source,
                              std::string_view info) {
  if (settings.filter.empty()) return I2rfOutcome::NoFilter;
  if (!PassesFilter(settings.filter, source)) return I2rfOutcome::NotInFilter;
  const I2rfClass cls = ClassifyI2rf(info);
  if (cls == I2rfClass::PositionTooShort) return I2rfOutcome::PositionTooShort;
  if (I2rfFlag(settings, cls) == 0) return I2rfOutcome::CategoryOff;
  return I2rfOutcome::Passed;
}

// The same third-party frame the plain gate sends.
SendResult SendThirdParty(const I2rfTarget& target, const I2rfPort& port, const IgateTxLine& line,
                          std::string& frame) {
  const std::string& call = port.call;
  frame.assign("}");
  frame += line.source;
  frame += '>';
  frame += line.destination;
  frame += ",TCPIP,";
  frame += call;
  frame += "*:";
  frame += line.info;
  return SendUnproto(*target.engine,
                     std::span(reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size()),
                     call, kI2rfDestination, target.settings.viaPath, port.port);
}

}  // namespace

IgateTxLimit ParseIgateTxLimit(std::string_view text) {
  IgateTxLimit limit;
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return limit;
  auto number = [](std::string_view part, int& value) {
    while (part.starts_with(' ')) part.remove_prefix(1);
    while (part.ends_with(' ')) part.remove_suffix(1);
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    return ec == std::errc() && end == part.data() + part.size() && value > 0;
  };
  int perMinute = 0;
  int perFive = 0;
  if (!number(text.substr(0, comma), perMinute) || !number(text.substr(comma + 1), perFive)) {
    return limit;
  }
  return {perMinute, perFive};
}

IgateRulesSettings LoadIgateRulesSettings(const SettingsStore& store) {
  IgateRulesSettings rules;
  rules.enabled = keys::kIgateRules().Read(store);
  rules.heardMinutes = keys::kIgateHeardMinutes().ReadInRange(store);
  rules.txLimit = ParseIgateTxLimit(keys::kIgateTxLimit().Read(store));
  rules.serverFilter = keys::kIgateFilter().Read(store);
  return rules;
}

std::string_view MessageAddressee(std::string_view source, std::string_view info) {
  if (info.size() < kAddresseeField + 2 || info[0] != ':' || info[kAddresseeField + 1] != ':') {
    return {};
  }
  std::string_view addressee = info.substr(1, kAddresseeField);
  while (addressee.ends_with(' ')) addressee.remove_suffix(1);
  if (addressee.empty() || addressee == source) return {};
  for (std::string_view prefix : kGroupPrefixes) {
    if (addressee.starts_with(prefix)) return {};
  }
  return addressee;
}

bool IsPositionPacket(std::string_view info) {
  return !info.empty() && std::string_view("!=/@`'").find(info.front()) != std::string_view::npos;
}

namespace {

// Ports enabled for Internet packets, with or without a call that may
// transmit.
std::bitset<kMaxPorts> ChosenPorts(const I2rfSettings& settings, bool validCallOnly) {
  std::bitset<kMaxPorts> ports;
  for (const I2rfPort& port : settings.ports) {
    if (port.port >= 0 && port.port < kMaxPorts && (!validCallOnly || IsTransmitCall(port.call))) {
      ports.set(static_cast<std::size_t>(port.port));
    }
  }
  return ports;
}

}  // namespace

std::bitset<kMaxPorts> I2rfPorts(const I2rfSettings& settings) {
  return ChosenPorts(settings, true);
}

IgateToRf::PortHistory& IgateToRf::History(int port) {
  if (ports_.size() <= static_cast<std::size_t>(port)) {
    ports_.resize(static_cast<std::size_t>(port) + 1);
  }
  return ports_[static_cast<std::size_t>(port)];
}

void IgateToRf::Forget(std::int64_t nowMs) {
  for (PortHistory& history : ports_) {
    while (!history.sends.empty() && nowMs - history.sends.front() >= kRateWindowMs) {
      history.sends.pop_front();
    }
    while (!history.recent.empty() && nowMs - history.recent.front().ms >= kDuplicateMs) {
      history.recent.pop_front();
    }
  }
  if (courtesy_.size() >= kMaxCourtesy) {
    std::erase_if(courtesy_,
                  [nowMs](const auto& entry) { return nowMs - entry.second.ms > kCourtesyMs; });
  }
}

IgateTxResult IgateToRf::Gate(const I2rfTarget& target, int portCount,
                              const IgateRulesSettings& rules, const HeardQuery& heard,
                              const IgateTxLine& line, std::int64_t nowMs) {
  IgateTxResult result;
  result.reason = CheckPath(line.path);
  if (result.reason != I2rfReason::Gated) return result;
  Forget(nowMs);

  const std::bitset<kMaxPorts> chosen = ChosenPorts(target.settings, false);
  const std::bitset<kMaxPorts> enabled = ChosenPorts(target.settings, true);
  std::bitset<kMaxPorts> ports;
  const std::string_view addressee = MessageAddressee(line.source, line.info);
  const auto courtesy = courtesy_.find(std::string(line.source));
  if (!addressee.empty()) {
    result.kind = IgateTxKind::Message;
    if (target.settings.msg == 0) {
      result.reason = I2rfReason::CategoryOff;
      return result;
    }
    const std::int64_t heardMs = static_cast<std::int64_t>(rules.heardMinutes) * kMsPerMinute;
    std::bitset<kMaxPorts> heardOn;
    bool senderOnRf = false;
    for (int port = 0; port < std::min(portCount, kMaxPorts); ++port) {
      if (heard.HeardOnRfWithin(port, addressee, heardMs))
        heardOn.set(static_cast<std::size_t>(port));
      if (heard.HeardOnRfWithin(port, line.source, kSenderOnRfMs)) senderOnRf = true;
    }
    if (heardOn.none()) {
      result.reason = I2rfReason::AddresseeNotHeard;
      return result;
    }
    if (senderOnRf) {
      result.reason = I2rfReason::SenderOnRf;
      return result;
    }
    if (heard.HeardOnIsSinceRf(addressee)) {
      result.reason = I2rfReason::AddresseeOnIs;
      return result;
    }
    ports = heardOn & chosen;
  } else if (courtesy != courtesy_.end() && IsPositionPacket(line.info) &&
             nowMs - courtesy->second.ms <= kCourtesyMs) {
    result.kind = IgateTxKind::CourtesyPosition;
    ports = courtesy->second.ports & chosen;
    courtesy_.erase(courtesy);
  } else {
    const I2rfOutcome outcome = FilterAndCategory(target.settings, line.source, line.info);
    if (outcome != I2rfOutcome::Passed) {
      result.reason = I2rfReasonOf(outcome, result.sends);
      return result;
    }
    ports = chosen;
  }
  // A port chosen for Internet packets whose call may not transmit gets
  // nothing; when that leaves no port, the call is why.
  if ((ports & enabled).none()) {
    result.reason = ports.none() ? I2rfReason::NoPort : I2rfReason::InvalidCall;
    return result;
  }
  ports &= enabled;

  // Messages and courtesy positions are what the gate is for: they may use
  // three times the limit that other packets stop at.
  const int factor = result.kind == IgateTxKind::Other ? 1 : kPriorityFactor;
  const auto perMinute =
      static_cast<std::size_t>(rules.txLimit.perMinute) * static_cast<std::size_t>(factor);
  const auto perFive =
      static_cast<std::size_t>(rules.txLimit.perFiveMinutes) * static_cast<std::size_t>(factor);
  key_.assign(line.source);
  key_ += '>';
  key_ += line.destination;
  key_ += ':';
  key_ += line.info;

  std::string frame;
  I2rfReason refusal = I2rfReason::NotSent;
  for (const I2rfPort& rfPort : target.settings.ports) {
    const int port = rfPort.port;
    if (port < 0 || port >= kMaxPorts || !ports.test(static_cast<std::size_t>(port))) continue;
    PortHistory& history = History(port);
    // A message sent again is its sender's retry and must get through.
    if (result.kind != IgateTxKind::Message &&
        std::any_of(history.recent.begin(), history.recent.end(),
                    [this](const Sent& sent) { return sent.key == key_; })) {
      refusal = I2rfReason::Duplicate;
      continue;
    }
    const auto lastMinute = static_cast<std::size_t>(
        std::count_if(history.sends.begin(), history.sends.end(),
                      [nowMs](std::int64_t ms) { return nowMs - ms < kMsPerMinute; }));
    if (lastMinute >= perMinute || history.sends.size() >= perFive) {
      refusal = I2rfReason::RateLimited;
      continue;
    }
    if (target.engine == nullptr) continue;
    if (SendThirdParty(target, rfPort, line, frame) != SendResult::Sent) {
      ++result.sends.refused;
      continue;
    }
    result.sends.sentOn.set(static_cast<std::size_t>(port));
    history.sends.push_back(nowMs);
    history.recent.push_back(Sent{key_, nowMs});
  }
  if (result.sends.sentOn.none()) {
    result.reason = refusal;
    return result;
  }
  if (result.kind == IgateTxKind::Message) {
    courtesy_[std::string(line.source)] = Courtesy{nowMs, result.sends.sentOn};
  }
  result.reason = I2rfReason::Gated;
  return result;
}

}  // namespace kelvarin
