#include "httpstatus/StationStatus.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "base/BuildDate.h"
#include "base/Version.h"
#include "monitor/MonitorSettings.h"
#include "settings/Keys.h"
#include "station/Station.h"
#include "station/StationCounters.h"

namespace kelvarin {

namespace {

std::uint64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// 0x00BBGGRR as "#rrggbb".
std::string CssColour(std::uint32_t colourRef) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colourRef & 0xFF, (colourRef >> 8) & 0xFF,
                (colourRef >> 16) & 0xFF);
  return text;
}

StatusHeardList HeardRows(std::string name, int port, const HeardList& list, std::size_t limit) {
  StatusHeardList out{std::move(name), port, list.size(), list.capacity(), {}};
  out.stations.reserve(std::min(limit, list.size()));
  list.ForEach([&](const HeardEntry& e) {
    if (out.stations.size() >= limit) return;
    out.stations.push_back(StatusHeardStation{e.call, e.firstMs, e.lastMs, e.count, e.direct, e.via,
                                              e.path, e.position, e.limited, e.lastLimitedMs});
  });
  return out;
}

// When a link last changed: the newest event of its family in the log.
std::int64_t LastEventTime(const EventLog& log, std::string_view prefix) {
  const auto& events = log.events();
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (std::string_view(it->name).starts_with(prefix)) return it->time.epochMs;
  }
  return 0;
}

constexpr std::size_t kEventsShown = 100;

}  // namespace

StationStatus::StationStatus(Station& station, const SettingsStore& store)
    : station_(station), store_(store), settings_(LoadHttpStatusSettings(store)) {}

StationStatus::~StationStatus() {
  if (listening_) station_.core().view().RemoveSink(this);
}

void StationStatus::Start() {
  if (settings_.port == 0) return;
  OperatorView& view = station_.core().view();
  QHostAddress address;
  if (settings_.bind == "localhost") {
    address = QHostAddress::LocalHost;
  } else if (!address.setAddress(QString::fromStdString(settings_.bind))) {
    view.Event("http_failed", "status server not started: HTTPBIND " + settings_.bind +
                                  " is not an IP address");
    return;
  }
  server_ = std::make_unique<StatusServer>(
      [this](std::size_t heardLimit) { return Snapshot(heardLimit); });
  if (!server_->Listen(address, static_cast<quint16>(settings_.port))) {
    view.Event("http_failed", "status server not started on " + settings_.bind + " port " +
                                  std::to_string(settings_.port) + ": " +
                                  server_->errorString().toStdString());
    server_.reset();
    return;
  }
  view.AddSink(this);
  listening_ = true;
  view.Event("http_listening", "status server on http://" + settings_.bind + ":" +
                                   std::to_string(server_->port()) + "/");
  if (!IsLoopbackBind(settings_.bind)) {
    view.Event("http_exposed", "warning: the status server listens on " + settings_.bind +
                                   ": anyone who can reach that address sees the station's "
                                   "traffic");
  }
}

void StationStatus::OnVerdict(const Verdict& verdict) {
  server_->NoteTraffic(verdict.time.epochMs, verdict.where, verdict.verdict, verdict.reason,
                       verdict.text);
}

void StationStatus::OnEvent(const StationEvent&) {
  // Events reach the page through the event log in each snapshot.
}

StatusSnapshot StationStatus::Snapshot(std::size_t heardLimit) {
  const OperatorView& view = station_.core().view();
  StatusSnapshot s;
  s.version = std::string(VersionText());
  s.buildDate = std::string(ProgramBuildDate());
  s.nowMs = view.Now().epochMs;
  s.startMs = view.counters().startMs;
  s.residentBytes = ResidentBytes();
  const MonitorSettings monitor = LoadMonitorSettings(store_);
  s.colours.head = CssColour(monitor.headColour);
  s.colours.own = CssColour(monitor.ownColour);
  s.colours.transmit = CssColour(monitor.transmitColour);

  s.engine.address = keys::kComputerName().Read(store_) + ":" +
                     std::to_string(keys::kEnginePort().Read(store_));
  s.engine.connected = station_.engineLinkUp();
  s.engine.state = s.engine.connected            ? "connected"
                   : station_.hasEngineConnection() ? "connecting"
                                                    : "disconnected";
  s.engine.sinceMs = LastEventTime(view.events(), "engine_");
  const AprsLinkStatus aprs = station_.aprsLink().Status();
  s.aprsIs.address = aprs.address;
  s.aprsIs.connected = aprs.connected;
  s.aprsIs.verified = aprs.verified;
  s.aprsIs.state = aprs.connected ? "connected" : aprs.hasClient ? "connecting" : "disconnected";
  s.aprsIs.sinceMs = LastEventTime(view.events(), "aprs_");

  const auto& records = station_.core().ports();
  for (std::size_t p = 0; p < view.portCount(); ++p) {
    StatusPort port;
    port.number = static_cast<int>(p) + 1;
    port.name = view.PortName(p);
    if (p < records.size()) port.call = records[p].myCall;
    s.ownCalls.push_back(port.call);
    s.ports.push_back(std::move(port));
  }
  const auto descriptions = station_.core().PortMonitorNames();
  for (std::size_t p = 0; p < s.ports.size() && p < descriptions.size(); ++p) {
    s.ports[p].description = descriptions[p];
  }
  for (CounterRow& row : CounterTable(view.counters(), s.nowMs)) {
    s.counters.push_back(StatusCounter{std::move(row.name), std::move(row.label), row.perPort,
                                       std::move(row.ports), row.total});
  }
  for (std::size_t p = 0; p < view.portCount(); ++p) {
    if (const HeardList* list = view.heardOnPort(p)) {
      s.heard.push_back(HeardRows(view.PortName(p), static_cast<int>(p) + 1, *list, heardLimit));
    }
  }
  s.heard.push_back(HeardRows("APRS-IS", 0, view.heardFromAprsIs(), heardLimit));
  const auto& events = view.events().events();
  const std::size_t first = events.size() > kEventsShown ? events.size() - kEventsShown : 0;
  for (std::size_t i = first; i < events.size(); ++i) {
    s.events.push_back(StatusEvent{events[i].time.epochMs, events[i].name, events[i].text});
  }
  return s;
}

}  // namespace kelvarin
