#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Clock.h"
#include "base/ServerSender.h"
#include "base/SettingsStore.h"
#include "gateway/AprsClientHooks.h"
#include "gateway/IgateLogin.h"
#include "gateway/ServerLine.h"

namespace kelvarin {

// The one TCP connection to an APRS-IS server. It connects without blocking,
// logs in once connected, reads on the main thread's event loop and hands
// every usable line to its handler. A connection that fails, closes or goes
// silent is left down for its owner to replace; this object never
// reconnects by itself.
class APRSServerClient : public QObject, public ServerSender {
  Q_OBJECT

 public:
  using LineHandler = std::function<void(const ServerLineRecord&)>;
  // Something about the connection worth telling the operator: a stable
  // snake_case name and a sentence.
  using NoticeHandler = std::function<void(std::string_view name, std::string_view text)>;

  // APRS-IS servers send a comment line about every 20 seconds; this long
  // without a byte means the connection died without telling us.
  static constexpr int kSilenceTicks = 120;
  // Lines waiting in the socket beyond this are dropped rather than queued
  // without bound behind a stalled server.
  static constexpr qint64 kMaxPendingSendBytes = 64 * 1024;

  APRSServerClient(const SettingsStore& store, const Clock& clock, LineHandler onLine,
                   QObject* parent = nullptr);
  ~APRSServerClient() override;

  // Starts the connect; the outcome arrives later. An empty login or
  // password is replaced by the station's MYCALL and the default password.
  void BeginConnect(std::string_view login, std::string_view version, std::string_view host,
                    std::uint16_t port, std::string_view password);

  bool connected() const override { return connected_; }
  bool SendLine(std::string_view line) override;

  // Called by the owner once a second: a connection that has received
  // nothing for kSilenceTicks ticks is closed as if the server had closed it.
  void SecondTick();

  // Closes the connection; the client stays down.
  void Close();

  // Under the IGate rules, before BeginConnect: `loginLine` is sent instead
  // of the plain one, Nagle is off, a host name's IPv4 addresses are tried
  // in turn (shuffled) before the connect counts as failed, and the server's
  // logresp line is read.
  void UseIgateRules(std::string loginLine, NoticeHandler onNotice);
  // Where events, dropped lines and traffic go; `hooks` must outlive the
  // client (the link that owns both sees to it).
  void SetHooks(const AprsClientHooks* hooks) { hooks_ = hooks; }
  // The server's answer to the login, once it came.
  const std::optional<LoginResponse>& loginResponse() const { return loginResponse_; }

  // Lines dropped for being longer than the limit, for the curious.
  std::uint64_t droppedLongLines() const { return splitter_.droppedLines(); }
  // Lines not sent for being over kMaxOutgoingLineLength (`too_long`) or not
  // in packet form, e.g. an empty destination (`bad_line`).
  std::uint64_t droppedTooLong() const { return droppedTooLong_; }
  std::uint64_t droppedBadLine() const { return droppedBadLine_; }

 private:
  void OnConnect();
  void OnError(QAbstractSocket::SocketError error);
  void OnClose();
  void OnReadyRead();
  void OnLine(std::string_view line);
  void ConnectNextAddress();
  void Notice(std::string_view name, std::string_view text) const;
  void Note(std::string_view name, std::string_view text) const;
  void NoteLoginSent(std::string_view line) const;

  const SettingsStore& store_;
  const Clock& clock_;
  LineHandler onLine_;
  QTcpSocket socket_;
  bool connected_ = false;
  std::string version_;
  std::string login_;
  std::string password_;
  ServerLineSplitter splitter_;
  ServerLineRecord record_;
  int silentTicks_ = 0;
  std::uint64_t droppedTooLong_ = 0;
  std::uint64_t droppedBadLine_ = 0;
  bool igateRules_ = false;
  std::string igateLoginLine_;
  NoticeHandler onNotice_;
  std::optional<LoginResponse> loginResponse_;
  const AprsClientHooks* hooks_ = nullptr;
  std::string address_;
  std::uint16_t port_ = 0;
  std::vector<QHostAddress> addresses_;
  std::size_t nextAddress_ = 0;
};

}  // namespace kelvarin
