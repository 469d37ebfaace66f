/*
 * Turns the engine's units into station decisions. OnUnit sends port lists, raw frames and monitor
 * text to their handlers. A raw frame goes through the digipeater, which may call back into
 * GateRfFrame and OnHeard on this same object while it works. heardRaw_ and gateAsked_ are set
 * around that call so the gate sees the frame as heard and OnRawFrame knows whether the gate was
 * asked. Tick counts down every port record, then offers due own positions to APRS-IS. Port
 * records are only ever added, one per new port number.
 */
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

// Views the bytes as characters without copying them, so the view is only good while `data` lives.
std::string_view AsText(std::span<const std::uint8_t> data) {
  return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// Without an engine connection the unit is built but dropped here, so callers need not check for
// one.
void Send(EngineSender* engine, const std::vector<std::uint8_t>& unit) {
  if (engine) engine->SendUnit(unit);
}

// A unit's header for a verdict line: "kind=K port=0 length=5000".
std::string UnitDetail(const UnitHeader& header) {
  // Only the low byte is tested: a printable byte other than space (0x21 to 0x7E) is shown as a
  // letter, e.g. 0x4B gives "kind=K"; anything else prints the whole kind in decimal, e.g. 5 gives
  // "kind=5".
  std::string detail = "kind=";
  const auto kind = static_cast<unsigned char>(header.kind & 0xFF);
  if (kind >= 0x21 && kind < 0x7F) {
    detail += static_cast<char>(kind);
  } else {
    detail += std::to_string(header.kind);
  }
  detail += " port=" + std::to_string(header.port);
  detail += " length=" + std::to_string(header.dataLength);
  return detail;
}

// A beacon as TNC2 text: "N0CALL-10>APTQV,WIDE2-2:>Kelvarin".
std::string BeaconTnc2(std::string_view myCall, std::string_view toCall, std::string_view via,
                       std::string_view info) {
  // Runs of commas, spaces and tabs in the via path collapse into one comma. `separator` starts
  // true so the first element also gets one, e.g. "WIDE1-1  WIDE2-1" gives ",WIDE1-1,WIDE2-1"; an
  // empty path adds nothing.
  std::string text(myCall);
  text += '>';
  text += toCall;
  bool separator = true;
  for (char c : EffectiveViaPath(via)) {
    if (c == ',' || c == ' ' || c == '\t') {
      separator = true;
      continue;
    }
    if (separator) text += ',';
    separator = false;
    text += c;
  }
  text += ':';
  text += info;
  return text;
}

}  // namespace

StationCore::StationCore(SettingsStore& store, MonitorSink& monitor, Clock& clock)
    : store_(store),
      monitor_(monitor),
      clock_(clock),
      view_(clock),
      digiFrame_(std::make_unique<FrameRecord>()),
      gateFrame_(std::make_unique<FrameRecord>()) {
  // Heard-list capacity and the stats interval are set before the first unit can arrive.
  ApplyViewSettings();
}

void StationCore::ApplyViewSettings() {
  viewSettings_ = LoadViewSettings(store_);
  view_.SetHeardCapacity(viewSettings_.heardCapacity);
  view_.SetStatsEvery(viewSettings_.statsEveryMinutes);
}

// Built anew each time, so the span sees ports_ as it is now, after any push_back that moved it;
// `this` serves both as the gate and as the observer of heard frames.
DigiContext StationCore::Context() {
  return DigiContext{engine_, monitor_, std::span<const PortRecord>(ports_), this, this};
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

void StationCore::OnUnitSkipped(const UnitHeader& header) {
  view_.NoteEngineLink(EngineLinkReason::OversizedUnitSkipped, UnitDetail(header));
}

void StationCore::OnStreamOutOfStep(const UnitHeader& header) {
  view_.NoteEngineLink(EngineLinkReason::StreamOutOfStep, UnitDetail(header));
}

void StationCore::OnPortList(const EngineUnit& unit) {
  // The list is text that need not end within the unit; stop at a zero byte.
  std::string_view text = AsText(unit.data);
  // With no zero byte, find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find('\0'));
  portNames_ = ParsePortList(text);
  // A list that comes again after a reconnect is matched by port number: the
  // records that exist keep their duplicate tables and countdowns, and only
  // new port numbers get new records.
  const int firstNew = static_cast<int>(ports_.size());
  // Example: 3 records and a list of 5 create records 3 and 4, and firstNew is 3. A shorter list
  // removes nothing.
  for (int i = firstNew; i < portNames_.count(); ++i) ports_.push_back(CreatePortRecord(store_, i));
  // New ports may be gated to: the gate holds its ports from the last load.
  if (static_cast<int>(ports_.size()) != firstNew)
    i2rf_.ports = LoadI2rfPorts(store_, static_cast<int>(ports_.size()));
  view_.SetPortCount(ports_.size());
  // Example event text: "2 radio ports: <name> \"desc\"; <name> \"desc\"".
  std::string ports = std::to_string(portNames_.count()) + " radio ports";
  for (int i = 0; i < portNames_.count(); ++i) {
    ports += i == 0 ? ": " : "; ";
    ports += view_.PortName(static_cast<std::size_t>(i)) + " \"" +
             portNames_.descriptions[static_cast<std::size_t>(i)] + "\"";
  }
  view_.Event("engine_ports", ports);
  // Both requests go out after every list, including a repeat list after a reconnect; they are
  // dropped while there is no engine.
  Send(engine_, BuildMonitorRequest());
  Send(engine_, BuildRawFrameRequest());
  // Warnings are reported only when records were added.
  if (firstNew < static_cast<int>(ports_.size())) ReportWarnings();
  // Because records are only appended, this is firstNew, which equals the port count when no port
  // is new.
  if (portsChanged_) portsChanged_(std::min(firstNew, static_cast<int>(ports_.size())));
}

void StationCore::OnRawFrame(const EngineUnit& unit) {
  const int port = unit.header.port;
  // A frame for a port with no record is counted as an engine-link problem and never digipeated or
  // gated.
  if (port < 0 || port >= static_cast<int>(ports_.size())) {
    view_.NoteEngineLink(EngineLinkReason::UnknownPort, UnitDetail(unit.header));
    return;
  }
  view_.NoteReceived(static_cast<std::size_t>(port), unit.data);
  PortRecord& record = ports_[static_cast<std::size_t>(port)];
  // Cleared so GateRfFrame, if the digipeater calls it during this frame, shows that the gate was
  // asked.
  gateAsked_ = false;
  // Points into unit.data only for the digipeat call; it is cleared right after so no later gate
  // call reads a stale span.
  heardRaw_ = unit.data;
  const DigiOutcome outcome = DigipeatFrame(Context(), record, unit.data, *digiFrame_);
  heardRaw_ = {};
  const auto index = static_cast<std::size_t>(port);
  view_.NoteDigipeat(index, outcome, *digiFrame_, unit.data);
  // When the digipeater never asked the gate, the reason is still counted: the gate is off, or in
  // digipeated-only mode the frame was not digipeated.
  if (record.rf2iMode == kRf2iNothing) {
    view_.CountRfNotGated(index, Rf2iReason::GateOff);
  } else if (record.rf2iMode == kRf2iDigipeated && !gateAsked_) {
    view_.CountRfNotGated(index, Rf2iReason::NotDigipeatedByUs);
  }
}

void StationCore::OnHeard(const PortRecord& port, const FrameRecord& frame) {
  view_.NoteHeard(static_cast<std::size_t>(port.portIndex), frame);
}

void StationCore::OnMonitorText(const EngineUnit& unit) {
  // The header's kind is truncated to one character; 'T' marks the engine's report of a frame it
  // transmitted.
  const char kind = static_cast<char>(unit.header.kind);
  const std::string_view text = AsText(unit.data);
  const int port = unit.header.port;
  monitor_.ShowMonitorText(kMonitorAll, MonitorPane::Upper, text, kind);
  // The text always goes to "All"; it also goes to the port's own monitor only when that port has
  // a record.
  if (port >= 0 && port < static_cast<int>(ports_.size()))
    monitor_.ShowMonitorText(MonitorOfPort(port), MonitorPane::Upper, text, kind);
  if (kind == 'T') {
    view_.NoteTransmitted(port, text);
    NoteOwnTransmission(ports_, text, port, unit.header.callFrom, unit.header.callTo);
  }
}

void StationCore::NoteBeacons(const PortRecord& port, const BeaconTickResult& result) {
  const auto index = static_cast<std::size_t>(port.portIndex);
  // The TNC2 line is rebuilt for the view from the record's fields, with the to-call read from the
  // store on each call.
  if (result.text) {
    view_.NoteBeacon(index, false, *result.text,
                     BeaconTnc2(port.beacon.myCall, ReadToCall(store_), port.beacon.viaPath,
                                TextBeaconInfo(port.beacon)));
  }
  if (result.position) {
    view_.NoteBeacon(index, true, *result.position,
                     BeaconTnc2(port.position.myCall, ReadToCall(store_), port.position.viaPath,
                                PositionReportInfo(port.position)));
  }
}

void StationCore::Tick() {
  // The gate's clock is advanced by ticks, not read from the wall clock: 60 ticks move it 60000
  // ms.
  igateMs_ += 1000;
  std::vector<bool> due(ports_.size(), false);
  for (std::size_t i = 0; i < ports_.size(); ++i) {
    const PositionRecord& position = ports_[i].position;
    // The countdown runs out this second: the report goes on the air now.
    due[i] = position.period != 0 && position.countdown <= 1;
    NoteBeacons(ports_[i], PortSecondTick(ports_[i], store_, engine_));
  }
  // Runs once every port has ticked, then the view's own second work follows.
  SendOwnPositions(due);
  view_.SecondTick();
}

void StationCore::SendBeaconsNow() {
  for (const PortRecord& port : ports_) {
    NoteBeacons(port, SendPortBeaconsNow(port.beacon, port.position, store_, engine_));
  }
  // Every port counts as due, so each qualifying port sends its position up as well.
  SendOwnPositions(std::vector<bool>(ports_.size(), true));
  view_.Event("beacons_sent", "beacons and position reports sent on request on " +
                                  std::to_string(ports_.size()) + " ports");
}

void StationCore::SendOwnPositions(const std::vector<bool>& due) {
  // With the rules gate off or no server, own positions do not go up and nothing is counted.
  if (!igateRules_.enabled || server_ == nullptr) return;
  // The call the station logs in with, verified or not: a report that
  // cannot go up yet is a drop with its reason, not a report for nobody.
  const std::string_view login = server_->loginCall();
  if (login.empty()) return;
  for (std::size_t i = 0; i < ports_.size(); ++i) {
    const PositionRecord& position = ports_[i].position;
    // Only a port whose own call is exactly the login call, is a call that may transmit, and has a
    // position sends a report.
    if (!due[i] || position.myCall != login || !IsTransmitCall(position.myCall) ||
        !HasPosition(position)) {
      continue;
    }
    // The server adds qAC: it is our own packet, sent by us.
    std::string line = position.myCall + ">" + ReadToCall(store_) + ",TCPIP*:";
    line += PositionReportInfo(position);
    // Cuts the line at its first CR or LF so one report is never more than one server line.
    line = line.substr(0, line.find_first_of("\r\n"));
    Rf2iReason reason = Rf2iReason::Gated;
    // The first failing check wins: not connected, then unverified, then too long, then a failed
    // send. Each port's report is counted once under that reason.
    if (!server_->connected()) {
      reason = Rf2iReason::NotConnected;
    } else if (server_->verifiedLogin().empty()) {
      reason = Rf2iReason::Unverified;
    } else if (line.size() > kMaxIgateLineLength) {
      reason = Rf2iReason::TooLong;
    } else if (!server_->SendLine(line + "\r\n")) {
      reason = Rf2iReason::NotSent;
    }
    view_.NoteRfGateLine(i, reason, line);
  }
}

void StationCore::ReloadSettings() {
  // Port records load first, so the Internet-to-RF settings after them see the current port count.
  for (PortRecord& port : ports_) LoadPortRecord(port, store_);
  ReloadI2rfSettings();
  ApplyViewSettings();
  ReportWarnings();
}

void StationCore::ReportWarnings() {
  warnings_ = TransmitWarnings(ports_);
  for (const std::string& warning : warnings_) {
    // Each warning is shown as its own line, ended by CR, under kind 'U'.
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
  // Counted as usable before any gate decision, whichever gate is in use.
  view_.NoteServerLine(ServerLineResult::Usable, line.line);
  const I2rfTarget target{i2rf_, engine_};
  // Without the rules gate, the line goes to the plain handler and this method returns before it
  // writes to either monitor.
  if (!igateRules_.enabled) {
    I2rfSends sends;
    const I2rfReason reason = HandleServerLine(line, target, monitor_, &sends);
    view_.NoteServerLineGated(line, reason, sends);
    return;
  }
  const IgateTxResult result =
      igateToRf_.Gate(target, static_cast<int>(ports_.size()), igateRules_, heardQuery_,
                      IgateTxLine{line.source, line.destination, line.path, line.info}, igateMs_);
  // The sender goes into the APRS-IS heard list after the decision: a line
  // is never its own reason to be refused.
  view_.NoteServerLineGated(line, result.reason, result.sends);
  monitor_.ShowMonitorText(kMonitorAll, MonitorPane::Upper, line.monitorText, 'U');
  monitor_.ShowMonitorText(kMonitorGateWay, MonitorPane::Upper, line.monitorText, 'U');
}

void StationCore::OnServerLineDropped(ServerLineResult result, std::string_view line) {
  view_.NoteServerLine(result, line);
}

void StationCore::GateRfFrame(std::span<const std::uint8_t> raw, int port) {
  // Set first, so OnRawFrame does not count "not digipeated by us" for a frame that reached the
  // gate.
  gateAsked_ = true;
  if (igateRules_.enabled) {
    GateByRules(raw, port);
    return;
  }
  // The gate decodes into its own record because the digipeater's record may still be in use
  // higher up the call.
  FrameRecord& frame = *gateFrame_;
  InitFrameRecord(frame);
  const bool decoded = DecodeFrame(frame, raw);
  const Rf2iReason reason =
      decoded ? kelvarin::GateRfFrame(frame, server_, monitor_, clock_) : Rf2iReason::BadFrame;
  // An undecodable frame is counted as BadFrame and passed on with no frame record.
  view_.NoteRfGate(static_cast<std::size_t>(port), reason, decoded ? &frame : nullptr, raw);
}

void StationCore::GateByRules(std::span<const std::uint8_t> raw, int port) {
  // Mode 1 hands over the frame as digipeated; the line carries it as heard.
  if (!heardRaw_.empty()) raw = heardRaw_;
  IgateRfTarget target;
  target.server = server_;
  // Only a verified login goes into the target; an unverified connection leaves it as before.
  if (server_ != nullptr) target.login = server_->verifiedLogin();
  // With no port set for Internet-to-RF, the station counts as receive-only.
  target.receiveOnly = I2rfPorts(i2rf_).none();
  target.portCallValid = port >= 0 && port < static_cast<int>(ports_.size()) &&
                         IsTransmitCall(ports_[static_cast<std::size_t>(port)].myCall);
  FrameRecord& frame = *gateFrame_;
  InitFrameRecord(frame);
  const bool decoded = DecodeFrame(frame, raw);
  const Rf2iReason reason =
      decoded ? GateRfFrameByRules(frame, target, monitor_, clock_) : Rf2iReason::BadFrame;
  view_.NoteRfGate(static_cast<std::size_t>(port), reason, decoded ? &frame : nullptr, raw);
}

bool StationCore::HeardOnPort(int port, std::string_view call, int seconds, HeardHow how) const {
  const HeardList* list = view_.heardOnPort(static_cast<std::size_t>(port));
  // A negative port gives false; seconds become milliseconds in 64 bits, e.g. 600 gives 600000.
  return port >= 0 && list != nullptr &&
         list->HeardWithin(call, clock_.EpochMs(), std::int64_t{seconds} * 1000, how);
}

bool StationCore::HeardFromAprsIs(std::string_view call, int seconds) const {
  return view_.heardFromAprsIs().HeardWithin(call, clock_.EpochMs(), std::int64_t{seconds} * 1000);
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
  // Port monitors are numbered from MonitorOfPort(0). A port the name table does not cover is
  // named by its number plus one, e.g. port 4 gives "Port5".
  const int port = monitor - MonitorOfPort(0);
  if (port >= 0 && port < portNames_.count())
    return portNames_.descriptions[static_cast<std::size_t>(port)];
  return "Port" + std::to_string(port + 1);
}

}  // namespace kelvarin
