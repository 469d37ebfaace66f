#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/EngineSender.h"
#include "base/MonitorSink.h"
#include "base/ServerSender.h"
#include "base/SettingsStore.h"
#include "beacon/BeaconTick.h"
#include "digi/DigiContext.h"
#include "digi/PortRecord.h"
#include "engine/PortList.h"
#include "engine/UnitReceiver.h"
#include "gateway/I2rfSettings.h"
#include "gateway/IgateLine.h"
#include "gateway/IgateToRf.h"
#include "gateway/ServerLine.h"
#include "station/OperatorView.h"
#include "station/ViewHeardQuery.h"
#include "station/ViewKeys.h"

namespace kelvarin {

// Everything the station decides, without sockets or timers: it takes the
// engine's units in order, owns the port-name table and the port records,
// and runs the per-port second tick. The runtime `Station` feeds it units
// and ticks and tells it when the engine connection comes and goes.
class StationCore : public UnitHandler, public RfGate, public DigiObserver {
 public:
  StationCore(SettingsStore& store, MonitorSink& monitor, Clock& clock);

  // Null while there is no engine connection: frames are then decided and
  // shown but not sent.
  void SetEngine(EngineSender* engine) {
    engineTap_.target = engine;
    engine_ = engine != nullptr ? &engineTap_ : nullptr;
  }
  EngineSender* engine() const { return engineTap_.target; }
  // The APRS-IS connection, null when there is none; frames heard on RF are
  // gated through it.
  void SetServer(ServerSender* server) { server_ = server; }

  // Called after each port list with the number of the first port that is
  // new (equal to the port count when none is).
  void SetPortsChangedHandler(std::function<void(int)> handler) {
    portsChanged_ = std::move(handler);
  }
  // Called after every load of the port records (new ports from a port
  // list, a settings reload) with what TransmitWarnings says then, each line
  // already shown once in the "All" monitor.
  void SetWarningsHandler(std::function<void(const std::vector<std::string>&)> handler) {
    warningsChanged_ = std::move(handler);
  }
  const std::vector<std::string>& warnings() const { return warnings_; }
  const IgateRulesSettings& igateRules() const { return igateRules_; }

  void OnUnit(const EngineUnit& unit) override;
  void OnUnitSkipped(const UnitHeader& header) override;
  void OnReadBegin() override { view_.BeginArrival(); }
  void OnReadEnd() override { view_.EndArrival(); }
  void OnStreamOutOfStep(const UnitHeader& header) override;
  // A usable line from the APRS-IS server: gated to RF as the Internet-to-RF
  // settings say, and shown in the "All" and "GateWay" monitors.
  void OnServerLine(const ServerLineRecord& line);
  // A line from the server that is no packet: counted and named.
  void OnServerLineDropped(ServerLineResult result, std::string_view line);
  void GateRfFrame(std::span<const std::uint8_t> raw, int port) override;
  void OnHeard(const PortRecord& port, const FrameRecord& frame) override;

  // Counters, heard lists and events; they survive reloads and reconnects.
  OperatorView& view() { return view_; }
  const OperatorView& view() const { return view_; }
  const ViewSettings& viewSettings() const { return viewSettings_; }
  // Heard on `port` within the last `seconds` (in the way `how` asks).
  bool HeardOnPort(int port, std::string_view call, int seconds,
                   HeardHow how = HeardHow::Any) const;
  bool HeardFromAprsIs(std::string_view call, int seconds) const;

  // Every port record in port order: duplicate aging, beacon countdowns.
  void Tick();
  void SendBeaconsNow();
  void ReloadSettings();
  void ReloadI2rfSettings();

  const PortNameTable& portNames() const { return portNames_; }
  std::vector<PortRecord>& ports() { return ports_; }
  const std::vector<PortRecord>& ports() const { return ports_; }
  // Tab name of a monitor: "All", "GateWay", or the port's description.
  std::string MonitorName(int monitor) const;
  // The name of every port record's monitor, in port order (the property
  // sheet has a group of pages for each).
  std::vector<std::string> PortMonitorNames() const;

 private:
  void OnPortList(const EngineUnit& unit);
  void OnRawFrame(const EngineUnit& unit);
  void OnMonitorText(const EngineUnit& unit);
  DigiContext Context();
  void ReportWarnings();
  void GateByRules(std::span<const std::uint8_t> raw, int port);
  // Own position reports of the ports whose call is the verified login go
  // to APRS-IS as well; `due` says which ports sent one just now.
  void SendOwnPositions(const std::vector<bool>& due);
  void ApplyViewSettings();
  void NoteBeacons(const PortRecord& port, const BeaconTickResult& result);

  // Every unit for the engine passes here, so the traffic log sees each
  // frame we send, whoever sent it (digipeater, beacons, the gate).
  struct EngineTap : EngineSender {
    explicit EngineTap(OperatorView& view) : view(view) {}
    void SendUnit(std::span<const std::uint8_t> unit) override {
      // A failed write may end the connection in the middle of a digipeat,
      // while the digipeater still holds the tap for the next copy.
      if (target == nullptr) return;
      target->SendUnit(unit);
      view.NoteSentUnit(unit);
    }
    OperatorView& view;
    EngineSender* target = nullptr;
  };

  SettingsStore& store_;
  MonitorSink& monitor_;
  Clock& clock_;
  EngineSender* engine_ = nullptr;  // the tap while there is an engine
  ServerSender* server_ = nullptr;
  I2rfSettings i2rf_;
  IgateRulesSettings igateRules_;
  // The gate's own time for its rate limit, duplicate table and courtesy
  // positions: milliseconds, moved on by each tick.
  std::int64_t igateMs_ = 1;
  IgateToRf igateToRf_;
  // The frame being handled, as heard: a frame gated after it was
  // digipeated goes up with the path it was heard with.
  std::span<const std::uint8_t> heardRaw_;
  PortNameTable portNames_;
  std::vector<PortRecord> ports_;
  std::function<void(int)> portsChanged_;
  std::vector<std::string> warnings_;
  std::function<void(const std::vector<std::string>&)> warningsChanged_;
  OperatorView view_;
  // Who the gate has heard where: the view's heard lists.
  ViewHeardQuery heardQuery_{view_};
  EngineTap engineTap_{view_};
  ViewSettings viewSettings_;
  // Decoding room for the digipeater and for the gate (which may be asked
  // while the digipeater's frame is still in use), made once.
  std::unique_ptr<FrameRecord> digiFrame_;
  std::unique_ptr<FrameRecord> gateFrame_;
  bool gateAsked_ = false;
};

}  // namespace kelvarin
