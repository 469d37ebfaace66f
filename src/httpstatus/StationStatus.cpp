#include "httpstatus/StationStatus.h"

#include <unistd.h>

#include <QDateTime>
#include <cstdio>
#include <fstream>

#include "base/BuildDate.h"
#include "base/Version.h"
#include "monitor/MonitorSettings.h"
#include "settings/Keys.h"
#include "station/Station.h"

namespace kelvarin {

namespace {

std::int64_t NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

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

}  // namespace

StationStatus::StationStatus(Station& station, const SettingsStore& store)
    : station_(station), store_(store), settings_(LoadHttpStatusSettings(store)), startMs_(NowMs()) {}

StationStatus::~StationStatus() = default;

void StationStatus::Start() {
  if (settings_.port == 0) return;
  QHostAddress address;
  if (settings_.bind == "localhost") {
    address = QHostAddress::LocalHost;
  } else if (!address.setAddress(QString::fromStdString(settings_.bind))) {
    std::fprintf(stderr, "kelvarin: status server not started: HTTPBIND %s is not an IP address\n",
                 settings_.bind.c_str());
    return;
  }
  server_ = std::make_unique<StatusServer>(
      [this](std::size_t heardLimit) { return Snapshot(heardLimit); });
  if (!server_->Listen(address, static_cast<quint16>(settings_.port))) {
    std::fprintf(stderr, "kelvarin: status server not started on %s port %d: %s\n",
                 settings_.bind.c_str(), settings_.port,
                 server_->errorString().toLocal8Bit().constData());
    server_.reset();
    return;
  }
  std::fprintf(stderr, "kelvarin: status server on http://%s:%u/\n", settings_.bind.c_str(),
               server_->port());
  if (!IsLoopbackBind(settings_.bind)) {
    std::fprintf(stderr,
                 "kelvarin: warning: the status server listens on %s: anyone who can reach that "
                 "address sees the station's traffic\n",
                 settings_.bind.c_str());
  }
}

StatusSnapshot StationStatus::Snapshot(std::size_t heardLimit) const {
  (void)heardLimit;
  StatusSnapshot s;
  s.version = std::string(VersionText());
  s.buildDate = std::string(ProgramBuildDate());
  s.nowMs = NowMs();
  s.startMs = startMs_;
  s.residentBytes = ResidentBytes();
  const MonitorSettings monitor = LoadMonitorSettings(store_);
  s.colours.head = CssColour(monitor.headColour);
  s.colours.own = CssColour(monitor.ownColour);
  s.colours.transmit = CssColour(monitor.transmitColour);

  const std::string host = keys::kComputerName().Read(store_);
  const int enginePort = keys::kEnginePort().Read(store_);
  s.engine.address = host + ":" + std::to_string(enginePort);
  s.engine.connected = station_.hasEngineConnection();
  s.engine.state = s.engine.connected ? "connected" : "disconnected";
  s.aprsIs.connected = station_.hasAprsClient();
  s.aprsIs.state = s.aprsIs.connected ? "connected" : "disconnected";

  const auto names = station_.core().PortMonitorNames();
  const auto& ports = station_.core().ports();
  for (std::size_t p = 0; p < ports.size(); ++p) {
    StatusPort port;
    port.number = static_cast<int>(p) + 1;
    port.name = "Port" + std::to_string(p + 1);
    port.description = p < names.size() ? names[p] : std::string();
    s.ports.push_back(std::move(port));
  }
  return s;
}

}  // namespace kelvarin
