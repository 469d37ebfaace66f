#include "gateway/AprsServerLink.h"

#include "gateway/ServerAddress.h"
#include "settings/Keys.h"

namespace kelvarin {

AprsServerLink::AprsServerLink(const SettingsStore& store, const Clock& clock,
                               APRSServerClient::LineHandler onLine)
    : store_(store), clock_(clock), onLine_(std::move(onLine)) {}

AprsServerLink::~AprsServerLink() = default;

void AprsServerLink::ConnectAprsServer() {
  ServerAddress address = ParseAprsServer(keys::kAprsServer().Read(store_));
  std::string login = keys::kAprsLogin().Read(store_);
  std::string password = keys::kAprsPassword().Read(store_);
  client_.reset();
  client_ = std::make_unique<APRSServerClient>(store_, clock_, onLine_);
  ++connectAttempts_;
  client_->BeginConnect(login, "", address.host, address.port, password);
}

void AprsServerLink::ConnectAtStartUp() {
  if (keys::kAprsConnectAtStartup().Read(store_)) ConnectAprsServer();
}

void AprsServerLink::Disconnect() { client_.reset(); }

void AprsServerLink::SecondTick() {
  if (client_) client_->SecondTick();
  if (countdown_.Tick() && client_ && !client_->connected()) ConnectAprsServer();
}

bool AprsServerLink::connected() const { return client_ && client_->connected(); }

void AprsServerLink::SendLine(std::string_view line) {
  if (client_) client_->SendLine(line);
}

}  // namespace kelvarin
