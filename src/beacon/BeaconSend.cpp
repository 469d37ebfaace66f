#include "beacon/BeaconSend.h"

#include <cstdint>
#include <span>

#include "engine/OutgoingUnits.h"

namespace kelvarin {
namespace {

void SendInfo(const std::string& info, std::string_view myCall, std::string_view viaPath, int port,
              const SettingsStore& store, EngineSender* sender) {
  if (sender == nullptr) return;
  const std::string toCall = ReadToCall(store);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(info.data()),
                                            info.size());
  // A bound that SendUnproto refuses (an over-long call or via list from an
  // edited file) drops this send only, like any other failed send.
  SendUnproto(*sender, bytes, myCall, toCall, EffectiveViaPath(viaPath), port);
}

}  // namespace

std::string ReadToCall(const SettingsStore& store) {
  return store.GetProfileString(kSettingsSection, "TOCALL", "APTQV");
}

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

void SendTextBeacon(const BeaconRecord& record, const SettingsStore& store, EngineSender* sender) {
  SendInfo(TextBeaconInfo(record), record.myCall, record.viaPath, record.portIndex, store, sender);
}

void SendPositionReport(const PositionRecord& record, const SettingsStore& store,
                        EngineSender* sender) {
  SendInfo(PositionReportInfo(record), record.myCall, record.viaPath, record.portIndex, store,
           sender);
}

}  // namespace kelvarin
