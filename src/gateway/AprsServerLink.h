#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/Clock.h"
#include "base/ReconnectCountdown.h"
#include "base/ServerSender.h"
#include "base/SettingsStore.h"
#include "gateway/APRSServerClient.h"
#include "gateway/AprsClientHooks.h"

namespace kelvarin {

// The station's side of the APRS-IS connection: at most one client, made
// from the stored server settings, and the countdown that replaces a client
// whose connection is down. The RF to Internet gate sends through it.
//
// The station owns one and wires it so:
// - the line handler runs HandleServerLine with the station's I2rfSettings,
//   its settings store, the current port count and the engine sender (null
//   while there is no engine connection), and its monitor sink;
// - ConnectAtStartUp() once the Internet to RF settings are loaded;
// - SecondTick() from the one-second tick, after the port ticks;
// - the connect command: Disconnect() while hasClient(), otherwise the
//   server dialog and, when it ends with OK, ConnectAprsServer();
// - the link itself is the ServerSender that GateRfFrame is given.
class AprsServerLink : public ServerSender {
 public:
  AprsServerLink(const SettingsStore& store, const Clock& clock,
                 APRSServerClient::LineHandler onLine,
                 APRSServerClient::NoticeHandler onNotice = {});
  ~AprsServerLink() override;

  // Makes a new client from APRSERVER, APRSRVLOGIN and APRSRVPASSWORD and
  // starts its connect, replacing any client there was.
  void ConnectAprsServer();
  // Settings reload: under the IGate rules a changed IGFILTER goes to the
  // connected server as a #filter command; nothing reconnects.
  void ReloadSettings();
  // At start-up: connects when APRSRVCONNECTSTARTUP is not 0.
  void ConnectAtStartUp();
  // Drops the client: the gateway is off until the next connect.
  void Disconnect();
  // The one-second tick: the client's silence watch, then the countdown
  // that replaces a down client every ReconnectCountdown::kTicks ticks.
  // Without a client nothing is retried.
  void SecondTick();

  // A client exists, connected or not (the menu's check mark).
  bool hasClient() const { return client_ != nullptr; }
  APRSServerClient* client() const { return client_.get(); }
  // Events, dropped lines and traffic of every client this link makes.
  void SetHooks(AprsClientHooks hooks) {
    hooks_ = std::move(hooks);
    if (client_) client_->SetHooks(&hooks_);
  }
  AprsLinkStatus Status() const;

  // Clients made so far, for a status line and for tests.
  std::uint64_t connectAttempts() const { return connectAttempts_; }

  bool connected() const override;
  bool SendLine(std::string_view line) override;
  std::string_view verifiedLogin() const override;
  std::string_view loginCall() const override;
  // The server's answer to the current login under the IGate rules
  // ("verified", "unverified"); empty until it came.
  std::string loginStatus() const;

 private:
  const SettingsStore& store_;
  const Clock& clock_;
  APRSServerClient::LineHandler onLine_;
  APRSServerClient::NoticeHandler onNotice_;
  // The login of the current client and the filter it runs with, under the
  // IGate rules; empty otherwise.
  bool igateRules_ = false;
  bool receiveOnly_ = false;
  std::string login_;
  std::string filter_;
  std::unique_ptr<APRSServerClient> client_;
  ReconnectCountdown countdown_;
  std::uint64_t connectAttempts_ = 0;
  AprsClientHooks hooks_;
  std::string address_;
};

}  // namespace kelvarin
