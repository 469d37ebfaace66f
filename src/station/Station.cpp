#include "station/Station.h"

#include <cstdio>

#include "base/MonitorSink.h"
#include "base/SettingsStore.h"
#include "settings/Keys.h"

namespace kelvarin {

namespace {
constexpr char kEngineFailedText[] = "Failed to connect to TQV Packet Engine";
}  // namespace

Station::Station(SettingsStore& store, MonitorSink& monitor, Clock& clock,
                 ConnectFailurePolicy policy, QObject* parent)
    : QObject(parent),
      store_(store),
      monitor_(monitor),
      policy_(policy),
      core_(store, monitor, clock),
      aprs_(
          store, clock, [this](const ServerLineRecord& line) { core_.OnServerLine(line); },
          [this](std::string_view name, std::string_view text) {
            // What the APRS-IS link has to say under the IGate rules: why it
            // does not connect or gate, and what the server answered.
            const std::string shown = std::string(text) + "\r";
            monitor_.ShowMonitorText(kMonitorAll, MonitorPane::Upper, shown, 'U');
            monitor_.ShowMonitorText(kMonitorGateWay, MonitorPane::Upper, shown, 'U');
            if (name == "aprs_verified" || name == "aprs_unverified") {
              emit aprsClientChanged(aprs_.hasClient());
            }
          }) {
  core_.SetServer(&aprs_);
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, &Station::Tick);
  core_.SetPortsChangedHandler([this](int firstNew) { emit portsChanged(firstNew); });
  core_.SetWarningsHandler([this](const std::vector<std::string>& warnings) {
    QStringList lines;
    for (const std::string& line : warnings) lines << QString::fromLatin1(line);
    emit transmitWarningsChanged(lines);
  });
}

Station::~Station() { Shutdown(); }

void Station::Start() {
  ConnectEngine();
  timer_.start();
  core_.ReloadI2rfSettings();
  aprs_.ConnectAtStartUp();
  emit aprsClientChanged(aprs_.hasClient());
}

void Station::Shutdown() {
  DisconnectEngine();
  timer_.stop();
}

void Station::ConnectEngine() {
  if (engine_) {
    DisconnectEngine();
    return;
  }
  StartEngineConnect();
}

void Station::StartEngineConnect() {
  engineRetry_.Disarm();
  automaticAttempt_ = false;
  engine_ = std::make_unique<PESocket>(core_);
  connect(engine_.get(), &PESocket::connected, this, [this] {
    core_.SetEngine(engine_.get());
    emit engineConnected();
  });
  connect(engine_.get(), &PESocket::connectFailed, this, &Station::OnEngineConnectFailed);
  connect(engine_.get(), &PESocket::lost, this, &Station::OnEngineLost);
  connect(engine_.get(), &PESocket::notice, this, [this](const QString& text) {
    monitor_.ShowMonitorText(kMonitorAll, MonitorPane::Upper, text.toStdString() + '\r', 'U');
  });
  const std::string host = keys::kComputerName().Read(store_);
  const int port = keys::kEnginePort().Read(store_);
  engine_->ConnectTo(QString::fromLatin1(host.data(), static_cast<qsizetype>(host.size())),
                     static_cast<quint16>(port));
  emit engineConnectionChanged(true);
}

void Station::DropEngine() {
  core_.SetEngine(nullptr);
  // The socket may be inside one of its own signal emissions: let the event
  // loop delete it once that call has returned.
  if (engine_) engine_.release()->deleteLater();
  emit engineConnectionChanged(false);
}

void Station::DisconnectEngine() {
  engineRetry_.Disarm();
  if (!engine_) return;
  engine_->Disconnect();
  DropEngine();
}

void Station::OnEngineConnectFailed(const QString& reason) {
  DropEngine();
  // A reconnect that the countdown started (after a lost connection) is
  // retried quietly again: the retry box is only for connects the user or
  // start-up asked for.
  if (automaticAttempt_ && policy_ == ConnectFailurePolicy::AskUser) {
    automaticAttempt_ = false;
    engineRetry_.Arm();
    return;
  }
  automaticAttempt_ = false;
  if (policy_ == ConnectFailurePolicy::RetryQuietly) {
    std::fprintf(stderr, "%s (%s); retrying in %d seconds\n", kEngineFailedText,
                 reason.toLocal8Bit().constData(), engineRetry_.ticks());
    engineRetry_.Arm();
  }
  emit engineConnectFailed();
}

void Station::OnEngineLost(const QString& reason) {
  DropEngine();
  const std::string text = "Connection to the packet engine lost (" + reason.toStdString() +
                           "); reconnecting every 10 seconds.\r";
  monitor_.ShowMonitorText(kMonitorAll, MonitorPane::Upper, text, 'U');
  engineRetry_.Arm();
}

void Station::ConnectAprsServer() {
  if (aprs_.hasClient()) {
    DisconnectAprsServer();
    return;
  }
  aprs_.ConnectAprsServer();
  emit aprsClientChanged(aprs_.hasClient());
}

void Station::DisconnectAprsServer() {
  aprs_.Disconnect();
  emit aprsClientChanged(false);
}

void Station::SendBeaconsNow() { core_.SendBeaconsNow(); }

void Station::ReloadSettings() {
  if (auto problem = store_.Reload()) {
    monitor_.ShowMonitorText(kMonitorAll, MonitorPane::Upper, *problem + '\r', 'U');
  }
  core_.ReloadSettings();
  aprs_.ReloadSettings();
}

void Station::Tick() {
  core_.Tick();
  aprs_.SecondTick();
  if (engineRetry_.Tick() && !engine_) {
    StartEngineConnect();
    automaticAttempt_ = true;
    return;
  }
  if (engine_) engine_->SecondTick();
}

}  // namespace kelvarin
