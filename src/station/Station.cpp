/*
 * Ties the station together under Qt: it owns the station core, the APRS-IS link and the
 * packet-engine socket, and runs a one-second timer that drives them and the traffic log. The
 * engine socket is made fresh for each connect attempt and dropped on failure, loss or request;
 * the core is handed it only once it reports connected. A lost connection, and failed attempts
 * under the policies that retry, arm engineRetry_, whose countdown in Tick starts a new attempt
 * marked automatic. Events from both links go to the operator view's event log, and state changes
 * leave as Qt signals.
 */
#include "station/Station.h"

#include <cstdio>

#include "base/MonitorSink.h"
#include "base/SettingsStore.h"
#include "base/Version.h"
#include "settings/Keys.h"

namespace kelvarin {

namespace {
// Opening words of the line written to standard error when a failed connect is retried quietly.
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
            // does not connect or gate, and what the server answered. The
            // operator sees it in the monitors; the event log keeps it.
            const std::string shown = std::string(text) + "\r";
            // Shown with a carriage return appended, in the upper pane of both the all-traffic and
            // the gateway monitor.
            monitor_.ShowMonitorText(kMonitorAll, MonitorPane::Upper, shown, 'U');
            monitor_.ShowMonitorText(kMonitorGateWay, MonitorPane::Upper, shown, 'U');
            core_.view().Event(name, text);
            // A change in verification is announced so listeners can read hasClient again.
            if (name == "aprs_verified" || name == "aprs_unverified") {
              emit aprsClientChanged(aprs_.hasClient());
            }
          }) {
  core_.SetServer(&aprs_);
  // The one-second tick drives the core, the traffic log, the APRS-IS link and the engine retry
  // countdown.
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, &Station::Tick);
  core_.SetPortsChangedHandler([this](int firstNew) { emit portsChanged(firstNew); });
  core_.SetWarningsHandler([this](const std::vector<std::string>& warnings) {
    QStringList lines;
    for (const std::string& line : warnings) lines << QString::fromLatin1(line);
    emit transmitWarningsChanged(lines);
  });
  // Link events go through OnAprsEvent, which counts some of them; dropped lines go to the core,
  // raw traffic to the view.
  AprsClientHooks hooks;
  hooks.onEvent = [this](std::string_view name, std::string_view text) { OnAprsEvent(name, text); };
  hooks.onDropped = [this](ServerLineResult result, std::string_view line) {
    core_.OnServerLineDropped(result, line);
  };
  hooks.onTraffic = [this](bool incoming, std::string_view line) {
    core_.view().NoteServerTraffic(incoming, line);
  };
  aprs_.SetHooks(std::move(hooks));
}

void Station::OnAprsEvent(std::string_view name, std::string_view text) {
  StationCounters& counters = core_.view().counters();
  // Connects and losses are counted before the event is logged; other names are only logged.
  if (name == "aprs_connected") ++counters.aprsConnects;
  if (name == "aprs_lost") ++counters.aprsLosses;
  core_.view().Event(name, text);
}

std::string Station::EngineAddress() const {
  // The address is read from the settings on each call, so it names the current host and port.
  return keys::kComputerName().Read(store_) + ":" +
         std::to_string(keys::kEnginePort().Read(store_));
}

// Disconnects the engine, logging an event only if a socket existed, and stops the timer.
Station::~Station() { Shutdown(); }

void Station::Start() {
  const std::string server = keys::kAprsServer().Read(store_);
  const bool aprsAtStart = keys::kAprsConnectAtStartup().Read(store_);
  const std::string& trafficLog = core_.viewSettings().trafficLog;
  trafficLog_.SetPath(trafficLog, false);
  core_.view().Event(
      "start", std::string(VersionText()) + " starting; settings " +
                   (settingsFileName_.empty() ? std::string("(default)") : settingsFileName_) +
                   "; packet engine " + EngineAddress() + "; APRS-IS server " +
                   (server.empty() ? std::string("none") : server) +
                   (aprsAtStart ? " (connect at start-up)" : " (no connect at start-up)") +
                   "; traffic log " + (trafficLog.empty() ? std::string("none") : trafficLog));
  // The engine connect starts before the timer, so the first tick already sees engine_ set.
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
  // Acts as a toggle: with a socket present it disconnects instead of connecting.
  if (engine_) {
    DisconnectEngine();
    return;
  }
  StartEngineConnect();
}

void Station::StartEngineConnect() {
  // An attempt begun here disarms any countdown and is marked not automatic; Tick sets
  // automaticAttempt_ afterwards for attempts it starts.
  engineRetry_.Disarm();
  automaticAttempt_ = false;
  engine_ = std::make_unique<PESocket>(core_);
  // The core is handed the socket only on connected, and the event name tells a first connect from
  // a later one.
  connect(engine_.get(), &PESocket::connected, this, [this] {
    core_.SetEngine(engine_.get());
    ++core_.view().counters().engineConnects;
    core_.view().Event(engineEverConnected_ ? "engine_reconnected" : "engine_connected",
                       "connected to the packet engine at " + EngineAddress());
    engineEverConnected_ = true;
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
  // Announces that an attempt is under way, before its outcome is known.
  emit engineConnectionChanged(true);
}

void Station::DropEngine() {
  // The core drops its pointer before the socket is scheduled for deletion.
  core_.SetEngine(nullptr);
  // The socket may be inside one of its own signal emissions: let the event
  // loop delete it once that call has returned.
  if (engine_) engine_.release()->deleteLater();
  emit engineConnectionChanged(false);
}

void Station::DisconnectEngine() {
  // The countdown is disarmed first, so a disconnect by request is not followed by an automatic
  // reconnect.
  engineRetry_.Disarm();
  if (!engine_) return;
  core_.view().Event("engine_disconnected", "packet engine connection closed by request");
  engine_->Disconnect();
  DropEngine();
}

void Station::OnEngineConnectFailed(const QString& reason) {
  DropEngine();
  core_.view().Event("engine_connect_failed", "cannot connect to the packet engine at " +
                                                  EngineAddress() + ": " + reason.toStdString());
  // A reconnect that the countdown started (after a lost connection) is
  // retried quietly again: the retry box is only for connects the user or
  // start-up asked for.
  if (automaticAttempt_ && policy_ == ConnectFailurePolicy::AskUser) {
    automaticAttempt_ = false;
    engineRetry_.Arm();
    return;
  }
  automaticAttempt_ = false;
  // Under RetryQuietly every failure is retried with a note on standard error; under AskUser a
  // user or start-up attempt only signals engineConnectFailed, while an automatic one returned
  // above without the signal.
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
  ++core_.view().counters().engineLosses;
  core_.view().Event("engine_lost", "connection to the packet engine lost: " +
                                        reason.toStdString() + "; reconnecting every " +
                                        std::to_string(kEngineRetrySeconds) + " seconds");
  // Armed after every loss whatever the policy; the attempt Tick then starts is marked automatic.
  engineRetry_.Arm();
}

void Station::ConnectAprsServer() {
  // Acts as a toggle, like ConnectEngine.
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

bool Station::aprsIsVerified() const { return aprs_.Status().verified; }

AprsLinkStatus Station::aprsIsStatus() const { return aprs_.Status(); }

void Station::SendBeaconsNow() { core_.SendBeaconsNow(); }

void Station::ReloadSettings() {
  // A failed reload is reported but does not stop the rest: core, traffic log and link reload from
  // whatever the store then holds.
  if (auto problem = store_.Reload()) {
    monitor_.ShowMonitorText(kMonitorAll, MonitorPane::Upper, *problem + '\r', 'U');
    core_.view().Event("settings_reload_failed", *problem);
  }
  core_.ReloadSettings();
  trafficLog_.SetPath(core_.viewSettings().trafficLog);
  aprs_.ReloadSettings();
  core_.view().Event("settings_reloaded", "settings read again");
}

void Station::Tick() {
  core_.Tick();
  trafficLog_.Poll();
  aprs_.SecondTick();
  // When the countdown expires with no socket, a new attempt starts and is marked automatic after
  // StartEngineConnect has cleared the flag; otherwise an existing socket gets its own tick.
  if (engineRetry_.Tick() && !engine_) {
    StartEngineConnect();
    automaticAttempt_ = true;
  } else if (engine_) {
    engine_->SecondTick();
  }
  // Emitted last, after every part has had its tick.
  emit ticked();
}

}  // namespace kelvarin
