#include "station/StationCore.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "beacon/BeaconSend.h"
#include "beacon/BeaconTick.h"
#include "digi/Digipeater.h"
#include "digi/DupeTable.h"
#include "digi/PortTick.h"
#include "engine/EngineUnit.h"
#include "gateway/InternetToRf.h"
#include "gateway/RfToInternet.h"
#include "packet/CallCheck.h"
#include "station/TransmitWarnings.h"

namespace kelvarin {

namespace {

std::string_view AsText(std::span<const std::uint8_t> data) {
  return {reinterpret_cast<const char*>(data.data()), data.size()};
}

void Send(EngineSender* engine, const std::vector<std::uint8_t>& unit) {
  if (engine) engine->SendUnit(unit);
}

}  // namespace

StationCore::StationCore(SettingsStore& store, MonitorSink& monitor, Clock& clock)
    : store_(store), monitor_(monitor), clock_(clock) {}

DigiContext StationCore::Context() {
  return DigiContext{engine_, monitor_, std::span<const PortRecord>(ports_), this};
}

void StationCore::OnUnit(const EngineUnit& unit) {
  switch (static_cast<UnitKind>(unit.header.kind)) {
    case UnitKind::PortList:
      OnPortList(unit);
      break;
    case UnitKind::RawFrame:
      OnRawFrame(unit);
      break;
    case UnitKind::Transmitted:
    case UnitKind::Heard:
      OnMonitorText(unit);
      break;
    default:
      break;  // every other kind is read and dropped
  }
}

void StationCore::OnPortList(const EngineUnit& unit) {
  // The list is text that need not end within the unit; stop at a zero byte.
  std::string_view text = AsText(unit.data);
  text = text.substr(0, text.find('\0'));
  portNames_ = ParsePortList(text);
  // A list that comes again after a reconnect is matched by port number: the
  // records that exist keep their duplicate tables and countdowns, and only
  // new port numbers get new records.
  const int firstNew = static_cast<int>(ports_.size());
  for (int i = firstNew; i < portNames_.count(); ++i) ports_.push_back(CreatePortRecord(store_, i));
  // New ports may be gated to: the gate holds its ports from the last load.
  if (static_cast<int>(ports_.size()) != firstNew)
    i2rf_.ports = LoadI2rfPorts(store_, static_cast<int>(ports_.size()));
  Send(engine_, BuildMonitorRequest());
  Send(engine_, BuildRawFrameRequest());
  if (firstNew < static_cast<int>(ports_.size())) ReportWarnings();
  if (portsChanged_) portsChanged_(std::min(firstNew, static_cast<int>(ports_.size())));
}

void StationCore::OnRawFrame(const EngineUnit& unit) {
  const int port = unit.header.port;
  if (port < 0 || port >= static_cast<int>(ports_.size())) return;
  if (igateRules_.enabled) NoteHeardOnRf(unit.data, port);
  heardRaw_ = unit.data;
  DigipeatFrame(Context(), ports_[static_cast<std::size_t>(port)], unit.data);
  heardRaw_ = {};
}

void StationCore::NoteHeardOnRf(std::span<const std::uint8_t> raw, int port) {
  // Only the source: that is who is on the air in range, directly or
  // through a digipeater.
  auto frame = std::make_unique<FrameRecord>();
  if (DecodeFrame(*frame, raw)) igateHeard_.NoteRf(port, frame->source);
}

void StationCore::OnMonitorText(const EngineUnit& unit) {
  const char kind = static_cast<char>(unit.header.kind);
  const std::string_view text = AsText(unit.data);
  const int port = unit.header.port;
  monitor_.ShowMonitorText(kMonitorAll, MonitorPane::Upper, text, kind);
  if (port >= 0 && port < static_cast<int>(ports_.size()))
    monitor_.ShowMonitorText(MonitorOfPort(port), MonitorPane::Upper, text, kind);
  if (kind == 'T')
    NoteOwnTransmission(ports_, text, port, unit.header.callFrom, unit.header.callTo);
}

void StationCore::Tick() {
  igateMs_ += 1000;
  std::vector<bool> due(ports_.size(), false);
  for (std::size_t i = 0; i < ports_.size(); ++i) {
    const PositionRecord& position = ports_[i].position;
    // The countdown runs out this second: the report goes on the air now.
    due[i] = position.period != 0 && position.countdown <= 1;
    PortSecondTick(ports_[i], store_, engine_);
  }
  SendOwnPositions(due);
}

void StationCore::SendBeaconsNow() {
  kelvarin::SendBeaconsNow(ports_, store_, engine_);
  SendOwnPositions(std::vector<bool>(ports_.size(), true));
}

void StationCore::SendOwnPositions(const std::vector<bool>& due) {
  if (!igateRules_.enabled || server_ == nullptr || !server_->connected()) return;
  const std::string_view login = server_->verifiedLogin();
  if (login.empty()) return;
  for (std::size_t i = 0; i < ports_.size(); ++i) {
    const PositionRecord& position = ports_[i].position;
    if (!due[i] || position.myCall != login || !IsTransmitCall(position.myCall) ||
        !HasPosition(position)) {
      continue;
    }
    // The server adds qAC: it is our own packet, sent by us.
    std::string line = position.myCall + ">" + ReadToCall(store_) + ",TCPIP*:";
    line += PositionReportInfo(position);
    line = line.substr(0, line.find_first_of("\r\n"));
    if (line.size() > kMaxIgateLineLength) continue;
    line += "\r\n";
    server_->SendLine(line);
  }
}

void StationCore::ReloadSettings() {
  for (PortRecord& port : ports_) LoadPortRecord(port, store_);
  ReloadI2rfSettings();
  ReportWarnings();
}

void StationCore::ReportWarnings() {
  warnings_ = TransmitWarnings(ports_);
  for (const std::string& warning : warnings_) {
    const std::string text = warning + "\r";
    monitor_.ShowMonitorText(kMonitorAll, MonitorPane::Upper, text, 'U');
  }
  if (warningsChanged_) warningsChanged_(warnings_);
}

void StationCore::ReloadI2rfSettings() {
  i2rf_ = LoadI2rfSettings(store_, static_cast<int>(ports_.size()));
  igateRules_ = LoadIgateRulesSettings(store_);
}

void StationCore::OnServerLine(const ServerLineRecord& line) {
  const I2rfTarget target{i2rf_, engine_};
  if (!igateRules_.enabled) {
    HandleServerLine(line, target, monitor_);
    return;
  }
  const IgateTxResult result =
      igateToRf_.Gate(target, static_cast<int>(ports_.size()), igateRules_, igateHeard_,
                      IgateTxLine{line.source, line.destination, line.path, line.info}, igateMs_);
  igateHeard_.NoteIs(line.source);
  if (onIgateServerLine_) onIgateServerLine_(result);
  monitor_.ShowMonitorText(kMonitorAll, MonitorPane::Upper, line.monitorText, 'U');
  monitor_.ShowMonitorText(kMonitorGateWay, MonitorPane::Upper, line.monitorText, 'U');
}

void StationCore::GateRfFrame(std::span<const std::uint8_t> raw, int port) {
  if (igateRules_.enabled) {
    GateByRules(raw, port);
    return;
  }
  kelvarin::GateRfFrame(raw, server_, monitor_, clock_);
}

void StationCore::GateByRules(std::span<const std::uint8_t> raw, int port) {
  // Mode 1 hands over the frame as digipeated; the line carries it as heard.
  if (!heardRaw_.empty()) raw = heardRaw_;
  IgateRfTarget target;
  target.server = server_;
  if (server_ != nullptr) target.login = server_->verifiedLogin();
  target.receiveOnly = I2rfPorts(i2rf_).none();
  target.portCallValid = port >= 0 && port < static_cast<int>(ports_.size()) &&
                         IsTransmitCall(ports_[static_cast<std::size_t>(port)].myCall);
  IgateLineReason reason = IgateLineReason::BadFrame;
  auto frame = std::make_unique<FrameRecord>();
  if (DecodeFrame(*frame, raw)) reason = GateRfFrameByRules(*frame, target, monitor_, clock_);
  if (onIgateRfLine_) onIgateRfLine_(port, reason);
}

std::vector<std::string> StationCore::PortMonitorNames() const {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < ports_.size(); ++i)
    names.push_back(MonitorName(MonitorOfPort(static_cast<int>(i))));
  return names;
}

std::string StationCore::MonitorName(int monitor) const {
  if (monitor == kMonitorAll) return "All";
  if (monitor == kMonitorGateWay) return "GateWay";
  const int port = monitor - MonitorOfPort(0);
  if (port >= 0 && port < portNames_.count())
    return portNames_.descriptions[static_cast<std::size_t>(port)];
  return "Port" + std::to_string(port + 1);
}

}  // namespace kelvarin
