#pragma once

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <vector>

#include "httpstatus/RequestHeadGuard.h"
#include "httpstatus/StatusSnapshot.h"

namespace kelvarin {

// The status server's listening socket, and the limits the HTTP library does
// not keep by itself: at most kMaxClients connections at once (more are
// answered 503 and closed before any parsing), a request head of at most
// RequestHeadGuard::kMaxHeadBytes (431), a request complete within
// kRequestTicks seconds (408), a small read buffer per client. Connections
// that stream events are exempt from the deadlines; the server bounds their
// send buffers instead.
class StatusListener : public QTcpServer {
  Q_OBJECT

 public:
  static constexpr std::size_t kMaxClients = 16;
  static constexpr int kRequestTicks = 10;
  // An answered request whose client reads it this slowly is cut off.
  static constexpr int kAnswerTicks = 60;
  static constexpr qint64 kReadBufferBytes = 16 * 1024;

  explicit StatusListener(QObject* parent = nullptr);
  ~StatusListener() override;

  // Once a second: deadlines.
  void Tick();
  // The server has answered on `socket` (its deadline becomes kAnswerTicks).
  void MarkAnswered(QTcpSocket* socket);
  // `socket` streams events from now on: no deadline.
  void MarkStreaming(QTcpSocket* socket);

  std::size_t clients() const;
  StatusHttp& figures() { return figures_; }
  const StatusHttp& figures() const { return figures_; }

 protected:
  void incomingConnection(qintptr socketDescriptor) override;

 private:
  struct Connection {
    QPointer<QTcpSocket> socket;
    RequestHeadGuard guard;
    int ticks = 0;
    bool answered = false;
    bool streaming = false;
  };

  void OnReadyRead(Connection& connection);
  // Answers `status` on a socket the HTTP library must not read any more.
  static void Refuse(QTcpSocket* socket, int status);
  Connection* Find(QTcpSocket* socket);
  void Prune();

  std::vector<std::unique_ptr<Connection>> connections_;
  StatusHttp figures_;
};

}  // namespace kelvarin
