#include "beacon/BeaconSend.h"

#include <cstdint>
#include <span>

#include "engine/OutgoingUnits.h"
#include "packet/CallCheck.h"
#include "settings/Keys.h"

namespace kelvarin {
namespace {

BeaconOutcome SendInfo(const std::string& info, std::string_view myCall, std::string_view viaPath,
                       int port, const SettingsStore& store, EngineSender* sender) {
  if (!IsTransmitCall(myCall)) return BeaconOutcome::InvalidCall;
  if (sender == nullptr) return BeaconOutcome::NoEngine;
  const std::string toCall = ReadToCall(store);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(info.data()),
                                            info.size());
  // A bound that SendUnproto refuses (an over-long call or via list from an
  // edited file) drops this send only, like any other failed send.
  const SendResult sent =
      SendUnproto(*sender, bytes, myCall, toCall, EffectiveViaPath(viaPath), port);
  return sent == SendResult::Sent ? BeaconOutcome::Sent : BeaconOutcome::Refused;
}

bool HasNonZeroDigit(std::string_view text) {
  for (char c : text) {
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

}  // namespace

std::string ReadToCall(const SettingsStore& store) { return keys::kToCall().Read(store); }

std::string_view EffectiveViaPath(std::string_view viaPath) {
  if (!viaPath.empty() && viaPath.front() == '0') return {};
  return viaPath;
}

std::string TextBeaconInfo(const BeaconRecord& record) { return ">" + record.text; }

char PositionTableCharacter(const PositionRecord& record) {
  if (record.symbolTable != kAlternateSymbolTable) return '/';
  // Without an overlay the alternate table's own character keeps the field
  // well formed; an empty table position would break the report.
  return record.overlay.empty() ? '\\' : record.overlay.front();
}

std::string PositionReportInfo(const PositionRecord& record) {
  std::string info = "=";
  info += record.latitude;
  info += PositionTableCharacter(record);
  info += record.longitude;
  info += static_cast<char>(record.symbol);
  if (record.phgEnabled) {
    info += "PHG";
    for (std::int32_t digit :
         {record.phg.power, record.phg.height, record.phg.gain, record.phg.directivity}) {
      info += std::to_string(digit);
    }
    info += '/';
  }
  info += record.comment;
  return info;
}

bool HasPosition(const PositionRecord& record) {
  return HasNonZeroDigit(record.latitude) || HasNonZeroDigit(record.longitude);
}

BeaconOutcome SendTextBeacon(const BeaconRecord& record, const SettingsStore& store,
                             EngineSender* sender) {
  return SendInfo(TextBeaconInfo(record), record.myCall, record.viaPath, record.portIndex, store,
                  sender);
}

BeaconOutcome SendPositionReport(const PositionRecord& record, const SettingsStore& store,
                                 EngineSender* sender) {
  if (!HasPosition(record)) return BeaconOutcome::NoPosition;
  return SendInfo(PositionReportInfo(record), record.myCall, record.viaPath, record.portIndex,
                  store, sender);
}

}  // namespace kelvarin
