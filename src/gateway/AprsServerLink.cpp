#include "gateway/AprsServerLink.h"

#include "gateway/IgateToRf.h"
#include "gateway/ServerAddress.h"
#include "settings/Keys.h"

namespace kelvarin {

AprsServerLink::AprsServerLink(const SettingsStore& store, const Clock& clock,
                               APRSServerClient::LineHandler onLine,
                               APRSServerClient::NoticeHandler onNotice)
    : store_(store), clock_(clock), onLine_(std::move(onLine)), onNotice_(std::move(onNotice)) {}

AprsServerLink::~AprsServerLink() = default;

void AprsServerLink::ConnectAprsServer() {
  ServerAddress address = ParseAprsServer(keys::kAprsServer().Read(store_));
  std::string login = keys::kAprsLogin().Read(store_);
  std::string password = keys::kAprsPassword().Read(store_);
  address_ = address.host + ":" + std::to_string(address.port);
  if (hooks_.onEvent) {
    hooks_.onEvent(client_ ? "aprs_replaced" : "aprs_connecting",
                   (client_ ? "replacing the APRS-IS connection: connecting to "
                            : "connecting to APRS-IS server ") +
                       address_);
  }
  client_.reset();
  const IgateRulesSettings rules = LoadIgateRulesSettings(store_);
  igateRules_ = rules.enabled;
  login_.clear();
  filter_.clear();
  if (igateRules_) {
    // No stand-in login under the rules: lines would reach the network under
    // a call that is not the operator's.
    const std::string refusal = IgateLoginRefusal(login);
    if (!refusal.empty()) {
      if (onNotice_) onNotice_("aprs_login_refused", refusal + ": not connecting to APRS-IS");
      return;
    }
    receiveOnly_ = password.empty();
    if (receiveOnly_ && onNotice_) {
      onNotice_("aprs_receive_only",
                "no APRS-IS passcode is set: logging in receive-only, nothing is gated to APRS-IS");
    }
    login_ = login;
    filter_ = rules.serverFilter;
  }
  client_ = std::make_unique<APRSServerClient>(store_, clock_, onLine_);
  client_->SetHooks(&hooks_);
  if (igateRules_) {
    client_->UseIgateRules(FormatIgateLoginLine(login, password, filter_), onNotice_);
  }
  ++connectAttempts_;
  client_->BeginConnect(login, "", address.host, address.port, password);
}

void AprsServerLink::ReloadSettings() {
  if (!igateRules_ || !connected()) return;
  const std::string filter = LoadIgateRulesSettings(store_).serverFilter;
  if (filter == filter_) return;
  filter_ = filter;
  client_->SendLine(FormatFilterCommand(filter_));
  if (onNotice_) onNotice_("aprs_filter", "APRS-IS filter changed to \"" + filter_ + "\"");
}

std::string AprsServerLink::loginStatus() const {
  if (!igateRules_ || !connected() || !client_->loginResponse()) return {};
  return client_->loginResponse()->status;
}

std::string_view AprsServerLink::loginCall() const {
  if (!igateRules_ || !client_) return {};
  return login_;
}

std::string_view AprsServerLink::verifiedLogin() const {
  if (!igateRules_ || receiveOnly_ || !connected()) return {};
  const auto& response = client_->loginResponse();
  if (!response || !response->verified) return {};
  return login_;
}

void AprsServerLink::ConnectAtStartUp() {
  if (keys::kAprsConnectAtStartup().Read(store_)) ConnectAprsServer();
}

void AprsServerLink::Disconnect() {
  if (client_ && hooks_.onEvent) hooks_.onEvent("aprs_disconnected", "APRS-IS connection closed");
  client_.reset();
}

AprsLinkStatus AprsServerLink::Status() const {
  AprsLinkStatus status;
  status.hasClient = client_ != nullptr;
  status.address = address_;
  if (!client_) return status;
  status.connected = client_->connected();
  // A lost connection's answer says nothing about the next one.
  if (!status.connected) return status;
  if (const auto& response = client_->loginResponse()) {
    status.loginAnswered = true;
    status.verified = response->verified;
    status.server = response->server;
  }
  return status;
}

void AprsServerLink::SecondTick() {
  if (client_) client_->SecondTick();
  if (countdown_.Tick() && client_ && !client_->connected()) ConnectAprsServer();
}

bool AprsServerLink::connected() const { return client_ && client_->connected(); }

bool AprsServerLink::SendLine(std::string_view line) { return client_ && client_->SendLine(line); }

}  // namespace kelvarin
