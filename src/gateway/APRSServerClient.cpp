#include "gateway/APRSServerClient.h"

#include <QByteArray>
#include <QHostInfo>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include <span>

#include "gateway/AprsLogin.h"
#include "gateway/IgateLogin.h"
#include "gateway/OutgoingLine.h"

namespace kelvarin {

APRSServerClient::APRSServerClient(const SettingsStore& store, const Clock& clock,
                                   LineHandler onLine, QObject* parent)
    : QObject(parent), store_(store), clock_(clock), onLine_(std::move(onLine)) {
  connect(&socket_, &QTcpSocket::connected, this, &APRSServerClient::OnConnect);
  connect(&socket_, &QTcpSocket::errorOccurred, this, &APRSServerClient::OnError);
  connect(&socket_, &QTcpSocket::disconnected, this, &APRSServerClient::OnClose);
  connect(&socket_, &QTcpSocket::readyRead, this, &APRSServerClient::OnReadyRead);
}

APRSServerClient::~APRSServerClient() {
  // No signal may reach a half-destroyed object.
  socket_.disconnect(this);
  socket_.abort();
}

void APRSServerClient::BeginConnect(std::string_view login, std::string_view version,
                                    std::string_view host, std::uint16_t port,
                                    std::string_view password) {
  version_.assign(version);
  AprsLogin effective = SubstituteLogin(login, password, store_);
  login_ = std::move(effective.login);
  password_ = std::move(effective.password);
  socket_.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  address_.assign(host);
  address_ += ':' + std::to_string(port);
  if (igateRules_) {
    port_ = port;
    const QString name = QString::fromLatin1(host.data(), static_cast<qsizetype>(host.size()));
    QHostInfo::lookupHost(name, this, [this](const QHostInfo& info) {
      for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) addresses_.push_back(address);
      }
      // Shuffled, so that the stations behind one round-robin name spread
      // over its servers.
      std::shuffle(addresses_.begin(), addresses_.end(), std::mt19937(std::random_device{}()));
      if (addresses_.empty()) {
        Notice("aprs_lookup_failed",
               "cannot find the APRS-IS server's address: " + info.errorString().toStdString());
        return;
      }
      ConnectNextAddress();
    });
    return;
  }
  // The name lookup runs in the background; a host that cannot be resolved
  // leaves the client down for the owner to replace.
  socket_.connectToHost(QString::fromLatin1(host.data(), static_cast<qsizetype>(host.size())), port,
                        QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
}

void APRSServerClient::UseIgateRules(std::string loginLine, NoticeHandler onNotice) {
  igateRules_ = true;
  igateLoginLine_ = std::move(loginLine);
  onNotice_ = std::move(onNotice);
}

void APRSServerClient::Notice(std::string_view name, std::string_view text) const {
  if (onNotice_) onNotice_(name, text);
}

void APRSServerClient::Note(std::string_view name, std::string_view text) const {
  if (hooks_ && hooks_->onEvent) hooks_->onEvent(name, text);
}

void APRSServerClient::NoteLoginSent(std::string_view line) const {
  // The passcode stays out of logs.
  if (hooks_ && hooks_->onTraffic) hooks_->onTraffic(false, MaskPasscode(line));
  Note("aprs_login_sent", "login sent as " + login_);
}

void APRSServerClient::ConnectNextAddress() {
  const QHostAddress address = addresses_[nextAddress_++];
  socket_.abort();
  socket_.connectToHost(address, port_);
}

void APRSServerClient::OnConnect() {
  connected_ = true;
  silentTicks_ = 0;
  splitter_.Reset();
  loginResponse_.reset();
  socket_.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  Note("aprs_connected", "connected to APRS-IS server " + address_);
  if (igateRules_) {
    // Lines are whole when written; waiting to fill a segment only delays them.
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_.write(igateLoginLine_.data(), static_cast<qint64>(igateLoginLine_.size()));
    NoteLoginSent(igateLoginLine_);
    return;
  }
  std::string line = FormatLoginLine(login_, password_, version_);
  socket_.write(line.data(), static_cast<qint64>(line.size()));
  NoteLoginSent(line);
}

void APRSServerClient::OnError(QAbstractSocket::SocketError) {
  // A connect that fails tries the host's next address first; once none is
  // left, a failed connect and a broken connection end the same way: down.
  if (!connected_ && nextAddress_ < addresses_.size()) {
    QTimer::singleShot(0, this, [this] { ConnectNextAddress(); });
    return;
  }
  if (!connected_) {
    const std::string text = "cannot connect to the APRS-IS server " + address_ + ": " +
                             socket_.errorString().toStdString();
    // Under the IGate rules the notice reaches the monitors and the event
    // log; otherwise only the event log hears of it.
    if (igateRules_) {
      Notice("aprs_connect_failed", text);
    } else {
      Note("aprs_connect_failed", text);
    }
  }
  OnClose();
}

void APRSServerClient::OnClose() {
  if (connected_) {
    Note("aprs_lost", "connection to APRS-IS server " + address_ +
                          " lost: " + socket_.errorString().toStdString());
  }
  connected_ = false;
  Close();
}

void APRSServerClient::Close() {
  connected_ = false;
  if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.abort();
}

void APRSServerClient::OnReadyRead() {
  QByteArray bytes = socket_.readAll();
  if (bytes.isEmpty()) return;
  silentTicks_ = 0;
  auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size()));
  splitter_.Feed(
      data, [this](std::string_view line) { OnLine(line); },
      [this] {
        if (hooks_ && hooks_->onDropped) hooks_->onDropped(ServerLineResult::TooLong, {});
      });
}

void APRSServerClient::OnLine(std::string_view line) {
  if (hooks_ && hooks_->onTraffic) hooks_->onTraffic(true, line);
  const ServerLineResult result = ProcessServerLine(line, clock_, record_);
  if (result == ServerLineResult::Usable) {
    if (onLine_) onLine_(record_);
    return;
  }
  if (hooks_ && hooks_->onDropped) hooks_->onDropped(result, line);
  if (std::optional<LoginResponse> response = ParseLoginResponse(line)) {
    loginResponse_ = std::move(response);
    if (!igateRules_) {
      Note("aprs_logresp", "server answered the login: " + loginResponse_->status + " as " +
                               loginResponse_->call + ", server " + loginResponse_->server);
      return;
    }
    std::string text = "APRS-IS server " + loginResponse_->server + " answered the login of " +
                       loginResponse_->call + ": " + loginResponse_->status;
    if (!loginResponse_->verified) text += "; nothing is gated to APRS-IS";
    Notice(loginResponse_->verified ? "aprs_verified" : "aprs_unverified", text);
  }
}

bool APRSServerClient::SendLine(std::string_view line) {
  if (!connected_) return false;
  // The server would refuse these, and a line that is too long could run
  // into the next one at its end; they never leave.
  if (const std::string_view problem = OutgoingLineProblem(line); !problem.empty()) {
    ++(problem == "too_long" ? droppedTooLong_ : droppedBadLine_);
    std::fprintf(stderr, "kelvarin: APRS-IS line of %zu bytes not sent (%.*s)\n", line.size(),
                 static_cast<int>(problem.size()), problem.data());
    return false;
  }
  if (socket_.bytesToWrite() + static_cast<qint64>(line.size()) > kMaxPendingSendBytes) {
    return false;
  }
  if (hooks_ && hooks_->onTraffic) hooks_->onTraffic(false, line);
  return socket_.write(line.data(), static_cast<qint64>(line.size())) ==
         static_cast<qint64>(line.size());
}

void APRSServerClient::SecondTick() {
  if (!connected_) return;
  if (++silentTicks_ >= kSilenceTicks) {
    Note("aprs_silent", "nothing received from APRS-IS server " + address_ + " for " +
                            std::to_string(kSilenceTicks) + " seconds");
    OnClose();
  }
}

}  // namespace kelvarin
