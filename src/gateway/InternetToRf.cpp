#include "gateway/InternetToRf.h"

#include <span>
#include <string>

#include "engine/OutgoingUnits.h"
#include "gateway/SymbolCategories.h"
#include "packet/CallCheck.h"

namespace kelvarin {

namespace {

struct DataTypeRow {
  std::string_view identifiers;
  I2rfClass cls;
};

// Data type identifiers decided without looking further; '=' and '@' carry a
// position whose symbol decides, and every other byte is a fixed station.
constexpr DataTypeRow kDataTypes[] = {
    {"!$_", I2rfClass::Weather},
    {"'`", I2rfClass::Vehicle},
    {");", I2rfClass::Object},
    {":", I2rfClass::Msg},
};

// Uncompressed position: latitude digits from index 1, symbol table
// identifier after the latitude, symbol code after the longitude.
constexpr std::size_t kUncompressedTableIndex = 9;
constexpr std::size_t kUncompressedCodeIndex = 19;
// Compressed position: identifier first, code after the compressed
// latitude and longitude.
constexpr std::size_t kCompressedTableIndex = 1;
constexpr std::size_t kCompressedCodeIndex = 10;
// "@" + "092345z": a timestamp's last character takes the place of the data
// type identifier, so the position starts at index 1 as after "=".
constexpr std::size_t kTimestampCut = 7;
constexpr std::size_t kTimestampCutOther = 8;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Character at `index`; a position's symbol code may sit just past its end,
// where the text's terminating zero is.
char CharOrNul(std::string_view text, std::size_t index) {
  return index < text.size() ? text[index] : '\0';
}

I2rfClass ClassifyPosition(std::string_view text) {
  char tableId;
  char code;
  if (IsDigit(CharOrNul(text, 1))) {
    if (text.size() < kUncompressedCodeIndex) return I2rfClass::PositionTooShort;
    tableId = text[kUncompressedTableIndex];
    code = CharOrNul(text, kUncompressedCodeIndex);
  } else {
    if (text.size() < kCompressedCodeIndex) return I2rfClass::PositionTooShort;
    tableId = text[kCompressedTableIndex];
    code = CharOrNul(text, kCompressedCodeIndex);
  }
  switch (SymbolCategory(tableId, code)) {
    case StationCategory::Vehicle:
      return I2rfClass::Vehicle;
    case StationCategory::Weather:
      return I2rfClass::Weather;
    case StationCategory::Digi:
      return I2rfClass::Digi;
    case StationCategory::Ip:
      return I2rfClass::Ip;
    case StationCategory::Fixed:
      break;
  }
  return I2rfClass::Fixed;
}

bool PassesFilter(const std::vector<std::string>& filter, std::string_view source) {
  for (const std::string& prefix : filter) {
    if (source.starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace

I2rfClass ClassifyI2rf(std::string_view info) {
  if (info.empty()) return I2rfClass::Fixed;
  char identifier = info.front();
  for (const DataTypeRow& row : kDataTypes) {
    if (row.identifiers.find(identifier) != std::string_view::npos) return row.cls;
  }
  if (identifier == '=') return ClassifyPosition(info);
  if (identifier == '@') {
    char last = CharOrNul(info, kTimestampCut);
    std::size_t cut =
        (last == '/' || last == 'h' || last == 'z') ? kTimestampCut : kTimestampCutOther;
    return ClassifyPosition(info.substr(std::min(cut, info.size())));
  }
  return I2rfClass::Fixed;
}

int I2rfFlag(const I2rfSettings& settings, I2rfClass cls) {
  switch (cls) {
    case I2rfClass::Fixed:
      return settings.fixed;
    case I2rfClass::Vehicle:
      return settings.vehicle;
    case I2rfClass::Weather:
      return settings.weather;
    case I2rfClass::Digi:
      return settings.digi;
    case I2rfClass::Ip:
      return settings.ip;
    case I2rfClass::Object:
      return settings.object;
    case I2rfClass::Msg:
      return settings.msg;
    case I2rfClass::PositionTooShort:
      break;
  }
  return 0;
}

I2rfOutcome GateToRf(const I2rfTarget& target, std::string_view source,
                     std::string_view destination, std::string_view info, I2rfSends* sends) {
  const I2rfSettings& settings = target.settings;
  if (settings.filter.empty()) return I2rfOutcome::NoFilter;
  if (!PassesFilter(settings.filter, source)) return I2rfOutcome::NotInFilter;
  I2rfClass cls = ClassifyI2rf(info);
  if (cls == I2rfClass::PositionTooShort) return I2rfOutcome::PositionTooShort;
  if (I2rfFlag(settings, cls) == 0) return I2rfOutcome::CategoryOff;

  std::string thirdParty;
  for (const I2rfPort& rfPort : settings.ports) {
    const std::string& call = rfPort.call;
    const int port = rfPort.port;
    if (sends != nullptr) ++sends->chosen;
    // The frame goes out from the port's call and names it as the gate; a
    // port without a call it may transmit under gets nothing
    // (kInvalidCallReason), the other ports still do.
    if (!IsTransmitCall(call)) {
      if (sends != nullptr) ++sends->invalidCall;
      continue;
    }
    thirdParty.clear();
    thirdParty += '}';
    thirdParty += source;
    thirdParty += '>';
    thirdParty += destination;
    thirdParty += ",TCPIP,";
    thirdParty += call;
    thirdParty += "*:";
    thirdParty += info;
    if (target.engine == nullptr) continue;
    // A call over 9 characters or an oversized field is refused by the
    // sender itself; nothing else from the line reaches the unit.
    const SendResult result = SendUnproto(
        *target.engine,
        std::span(reinterpret_cast<const std::uint8_t*>(thirdParty.data()), thirdParty.size()),
        call, kI2rfDestination, settings.viaPath, port);
    if (sends == nullptr) continue;
    if (result == SendResult::Sent && port >= 0 && port < kMaxPorts) {
      sends->sentOn.set(static_cast<std::size_t>(port));
    } else if (result != SendResult::Sent) {
      ++sends->refused;
    }
  }
  return I2rfOutcome::Passed;
}

I2rfReason I2rfReasonOf(I2rfOutcome outcome, const I2rfSends& sends) {
  switch (outcome) {
    case I2rfOutcome::NoFilter:
      return I2rfReason::NoFilter;
    case I2rfOutcome::NotInFilter:
      return I2rfReason::NotInFilter;
    case I2rfOutcome::PositionTooShort:
      return I2rfReason::PositionTooShort;
    case I2rfOutcome::CategoryOff:
      return I2rfReason::CategoryOff;
    case I2rfOutcome::Passed:
      break;
  }
  if (sends.sentOn.any()) return I2rfReason::Gated;
  if (sends.chosen == 0) return I2rfReason::NoPort;
  return sends.invalidCall == sends.chosen ? I2rfReason::InvalidCall : I2rfReason::NotSent;
}

I2rfReason HandleServerLine(const ServerLineRecord& line, const I2rfTarget& target,
                            MonitorSink& monitor, I2rfSends* sends) {
  I2rfSends ownSends;
  if (sends == nullptr) sends = &ownSends;
  I2rfOutcome outcome = I2rfOutcome::NoFilter;
  if (!line.info.empty()) {
    outcome = GateToRf(target, line.source, line.destination, line.info, sends);
  }
  monitor.ShowMonitorText(kMonitorAll, MonitorPane::Upper, line.monitorText, 'U');
  monitor.ShowMonitorText(kMonitorGateWay, MonitorPane::Upper, line.monitorText, 'U');
  return I2rfReasonOf(outcome, *sends);
}

}  // namespace kelvarin
