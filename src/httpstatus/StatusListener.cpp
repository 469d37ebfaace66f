#include "httpstatus/StatusListener.h"

#include <algorithm>

#include "httpstatus/HttpResponse.h"

namespace kelvarin {

StatusListener::StatusListener(QObject* parent) : QTcpServer(parent) {}

StatusListener::~StatusListener() = default;

std::size_t StatusListener::clients() const {
  return static_cast<std::size_t>(
      std::count_if(connections_.begin(), connections_.end(), [](const auto& c) {
        return c->socket && c->socket->state() != QAbstractSocket::UnconnectedState;
      }));
}

void StatusListener::incomingConnection(qintptr socketDescriptor) {
  Prune();
  // The socket belongs to this listener until the HTTP library takes it from
  // the pending queue; the library deletes it once it disconnects.
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(socketDescriptor)) {
    socket->deleteLater();
    return;
  }
  socket->setReadBufferSize(kReadBufferBytes);
  if (clients() >= kMaxClients) {
    ++figures_.refusedBusy;
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    Refuse(socket, 503);
    return;
  }
  auto connection = std::make_unique<Connection>();
  connection->socket = socket;
  connections_.push_back(std::move(connection));
  // Connected before the library's own handler, so the guard sees every
  // byte before the parser takes it.
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
    if (Connection* c = Find(socket)) OnReadyRead(*c);
  });
  addPendingConnection(socket);
}

void StatusListener::OnReadyRead(Connection& connection) {
  QTcpSocket* socket = connection.socket;
  if (!socket || connection.streaming) return;
  const QByteArray bytes = socket->peek(socket->bytesAvailable());
  if (connection.guard.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(
                                                                     bytes.size()))) ==
      RequestHeadGuard::State::TooLarge) {
    ++figures_.refusedHeaderSize;
    connection.answered = true;
    Refuse(socket, 431);
  }
}

void StatusListener::Refuse(QTcpSocket* socket, int status) {
  // Nothing more of this client reaches the parser.
  disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
  const std::string answer = FormatHttpError(status, false);
  socket->write(answer.data(), static_cast<qint64>(answer.size()));
  socket->disconnectFromHost();
}

StatusListener::Connection* StatusListener::Find(QTcpSocket* socket) {
  for (auto& c : connections_) {
    if (c->socket == socket) return c.get();
  }
  return nullptr;
}

void StatusListener::MarkAnswered(QTcpSocket* socket) {
  if (Connection* c = Find(socket)) {
    c->answered = true;
    c->ticks = 0;
  }
}

void StatusListener::MarkStreaming(QTcpSocket* socket) {
  if (Connection* c = Find(socket)) c->streaming = true;
}

void StatusListener::Tick() {
  Prune();
  for (auto& c : connections_) {
    if (c->streaming || !c->socket) continue;
    ++c->ticks;
    if (!c->answered && c->ticks >= kRequestTicks) {
      // A client that never finishes its request (or whose request the
      // parser refused without a word) gives its slot back.
      ++figures_.closedIdle;
      c->answered = true;
      c->ticks = 0;
      Refuse(c->socket, 408);
    } else if (c->answered && c->ticks >= kAnswerTicks) {
      ++figures_.closedIdle;
      c->socket->abort();
    }
  }
  Prune();
}

void StatusListener::Prune() {
  std::erase_if(connections_, [](const auto& c) {
    return !c->socket || c->socket->state() == QAbstractSocket::UnconnectedState;
  });
}

}  // namespace kelvarin
