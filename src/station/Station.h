#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <string>
#include <string_view>

#include "base/ReconnectCountdown.h"
#include "engine/PESocket.h"
#include "gateway/AprsServerLink.h"
#include "station/StationCore.h"
#include "station/TrafficLogSink.h"

namespace kelvarin {

// The running station, with or without windows: the engine connection, the
// port records and everything the one-second tick drives. The desktop window
// and the headless runner both own one and draw or print what it shows.
class Station : public QObject {
  Q_OBJECT

 public:
  // How a failed engine connect is followed up. The desktop program asks the
  // user (retry box); headless mode retries by itself every 10 seconds.
  enum class ConnectFailurePolicy { AskUser, RetryQuietly };

  Station(SettingsStore& store, MonitorSink& monitor, Clock& clock, ConnectFailurePolicy policy,
          QObject* parent = nullptr);
  ~Station() override;

  // Named in the start-up banner.
  void SetSettingsFileName(std::string name) { settingsFileName_ = std::move(name); }

  // Start-up without windows: the banner, engine connect, the tick, the
  // Internet-to-RF settings and, when so configured, the APRS-IS connect.
  void Start();
  // Shutdown: the engine connection ends first, then the timer; the port
  // records go with the station.
  void Shutdown();

  // "Connect to Packet Engine": connects when there is no connection object,
  // otherwise ends the connection (and no reconnect follows).
  void ConnectEngine();
  void DisconnectEngine();
  bool hasEngineConnection() const { return engine_ != nullptr; }
  // The connection object exists and its socket is connected.
  bool engineLinkUp() const { return engine_ && engine_->isConnected(); }

  // "Send Beacon".
  void SendBeaconsNow();
  // What closing the property sheet does: every port record and the
  // Internet-to-RF settings read their keys again; nothing reconnects. The
  // traffic log is opened again (by its new name, if it changed).
  void ReloadSettings();
  // After the traffic log was rotated away: the same name, a new file.
  void ReopenTrafficLog() { trafficLog_.Reopen(); }
  TrafficLogSink& trafficLog() { return trafficLog_; }

  // "Connect to APRS Server...": connects when there is no client, else ends it.
  void ConnectAprsServer();
  void DisconnectAprsServer();
  bool hasAprsClient() const { return aprs_.hasClient(); }
  AprsServerLink& aprsLink() { return aprs_; }
  // The server's answer to the login of the current connection: true once a
  // logresp line said "verified", false before it came, when it said
  // "unverified", and while the connection is down.
  bool aprsIsVerified() const;
  // The same, with the server's name and the address connected to.
  AprsLinkStatus aprsIsStatus() const;

  // The one-second tick; public so tests drive time without sleeping.
  void Tick();

  StationCore& core() { return core_; }
  const StationCore& core() const { return core_; }

  static constexpr int kEngineRetrySeconds = 10;

 signals:
  void engineConnectionChanged(bool exists);
  // The connect attempt failed; with AskUser the window decides (RetryEngineConnect).
  void engineConnectFailed();
  // The connect attempt succeeded (the port list is asked for next).
  void engineConnected();
  void portsChanged(int firstNewPort);
  void aprsClientChanged(bool exists);
  // After every load of the port records: why ports transmit nothing or send
  // no position report (empty when all is well). See TransmitWarnings.
  void transmitWarningsChanged(const QStringList& warnings);
  // After each one-second tick, once the station has done its work: what
  // shows the counters and heard lists reads them again.
  void ticked();

 public slots:
  void RetryEngineConnect() { StartEngineConnect(); }

 private:
  void StartEngineConnect();
  void OnEngineConnectFailed(const QString& reason);
  void OnEngineLost(const QString& reason);
  void DropEngine();
  void OnAprsEvent(std::string_view name, std::string_view text);
  std::string EngineAddress() const;

  SettingsStore& store_;
  MonitorSink& monitor_;
  ConnectFailurePolicy policy_;
  StationCore core_;
  TrafficLogSink trafficLog_{core_.view()};
  std::unique_ptr<PESocket> engine_;
  AprsServerLink aprs_;
  QTimer timer_;
  // Armed while an automatic reconnect is pending.
  ReconnectCountdown engineRetry_{kEngineRetrySeconds, ReconnectCountdown::Repeat::No};
  // The running connect was started by the countdown, not by the user or
  // start-up: its failure is retried quietly again, never asked about.
  bool automaticAttempt_ = false;
  bool engineEverConnected_ = false;
  std::string settingsFileName_;
};

}  // namespace kelvarin
