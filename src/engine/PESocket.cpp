#include "engine/PESocket.h"

#include <sys/socket.h>

#include <QHostAddress>

#include "engine/EngineUnit.h"

namespace kelvarin {

namespace {
// How long a user's disconnect waits for the engine's last bytes.
constexpr int kDrainMilliseconds = 500;
constexpr qint64 kReadChunk = 4096;
}  // namespace

PESocket::PESocket(UnitHandler& handler, QObject* parent) : QObject(parent), handler_(handler) {
  connect(&socket_, &QTcpSocket::connected, this, [this] {
    wasConnected_ = true;
    auto request = BuildPortListRequest();
    SendUnit(request);
    emit connected();
  });
  connect(&socket_, &QTcpSocket::readyRead, this, &PESocket::OnReadyRead);
  connect(&socket_, &QTcpSocket::errorOccurred, this, &PESocket::OnError);
  connect(&socket_, &QTcpSocket::disconnected, this, &PESocket::OnDisconnected);
}

PESocket::~PESocket() {
  closing_ = true;
  socket_.abort();
}

void PESocket::ConnectTo(const QString& host, quint16 port) {
  // Both connections are IPv4 only; Qt would otherwise try ::1 for "localhost".
  socket_.connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
}

bool PESocket::isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

void PESocket::SendUnit(std::span<const std::uint8_t> unit) {
  if (!isConnected()) return;
  socket_.write(reinterpret_cast<const char*>(unit.data()), static_cast<qint64>(unit.size()));
  // Hand the unit to the kernel now, so that frames leave in the order they
  // were decided even if the event loop is busy with the next chunk.
  socket_.flush();
}

void PESocket::OnReadyRead() {
  std::uint8_t chunk[kReadChunk];
  while (!closing_) {
    const qint64 n = socket_.read(reinterpret_cast<char*>(chunk), kReadChunk);
    if (n <= 0) break;
    receiver_.Feed(std::span<const std::uint8_t>(chunk, static_cast<std::size_t>(n)), handler_);
    if (receiver_.broken()) {
      // Nothing after a garbled header can be trusted to be in step; a new
      // connection starts the stream afresh.
      closing_ = true;
      socket_.abort();
      emit lost(QStringLiteral("the packet engine sent a unit of impossible length"));
      return;
    }
  }
}

void PESocket::OnError(QAbstractSocket::SocketError error) {
  if (closing_) return;
  if (error == QAbstractSocket::RemoteHostClosedError) return;  // disconnected() follows
  if (!wasConnected_) {
    closing_ = true;
    emit connectFailed(socket_.errorString());
  } else if (socket_.state() != QAbstractSocket::ConnectedState) {
    closing_ = true;
    emit lost(socket_.errorString());
  }
}

void PESocket::OnDisconnected() {
  if (closing_) return;
  closing_ = true;
  emit lost(QStringLiteral("the packet engine closed the connection"));
}

void PESocket::Disconnect() {
  if (closing_) return;
  closing_ = true;
  if (socket_.state() == QAbstractSocket::ConnectedState) {
    socket_.flush();
    ::shutdown(static_cast<int>(socket_.socketDescriptor()), SHUT_WR);
    // Read and drop what the engine still had in flight, until it closes too
    // or the short wait runs out.
    while (socket_.state() == QAbstractSocket::ConnectedState &&
           socket_.waitForReadyRead(kDrainMilliseconds)) {
      socket_.readAll();
    }
  }
  socket_.abort();
}

}  // namespace kelvarin
