#include "engine/PESocket.h"

#include <sys/socket.h>

#include <QDeadlineTimer>
#include <QHostAddress>
#include <algorithm>

#include "engine/EngineUnit.h"

namespace kelvarin {

namespace {
constexpr qint64 kReadChunk = 4096;
// A drain ends early once the engine has sent nothing for this long.
constexpr qint64 kQuietMilliseconds = 500;
}  // namespace

void PESocket::PortListWatch::OnUnit(const EngineUnit& unit) {
  if (static_cast<UnitKind>(unit.header.kind) == UnitKind::PortList) answered_ = true;
  inner_.OnUnit(unit);
}

PESocket::PESocket(UnitHandler& handler, QObject* parent)
    : QObject(parent), handler_(handler, portListAnswered_) {
  connect(&socket_, &QTcpSocket::connected, this, [this] {
    wasConnected_ = true;
    // An engine on another machine that vanishes without a word (power, a
    // router) would otherwise look connected until something is sent.
    socket_.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    auto request = BuildPortListRequest();
    SendUnit(request);
    emit connected();
  });
  connect(&socket_, &QTcpSocket::readyRead, this, &PESocket::OnReadyRead);
  connect(&socket_, &QTcpSocket::errorOccurred, this, &PESocket::OnError);
  connect(&socket_, &QTcpSocket::disconnected, this, &PESocket::OnDisconnected);
  connect(&socket_, &QTcpSocket::bytesWritten, this, [this](qint64) {
    wroteSinceTick_ = true;
    if (socket_.bytesToWrite() == 0) backlogReported_ = false;
  });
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
  if (!isConnected() || closing_) return;
  const auto size = static_cast<qint64>(unit.size());
  if (socket_.bytesToWrite() + size > kMaxPendingSendBytes) {
    // An engine that does not read would otherwise have every frame of the
    // busiest channel kept for it in memory.
    ++droppedBacklogUnits_;
    if (!backlogReported_) {
      backlogReported_ = true;
      emit notice(
          QStringLiteral("The packet engine is not reading: units for it are dropped "
                         "(engine_backlog) until it reads again."));
    }
    return;
  }
  socket_.write(reinterpret_cast<const char*>(unit.data()), size);
  // Hand the unit to the kernel now, so that frames leave in the order they
  // were decided even if the event loop is busy with the next chunk.
  socket_.flush();
}

void PESocket::SecondTick() {
  if (closing_ || !isConnected()) return;
  if (!portListAnswered_) {
    ++portListWaitSeconds_;
    if (portListWaitSeconds_ >= kPortListGiveUpSeconds) {
      GiveUp(QStringLiteral("the packet engine did not answer the port-list request in %1 seconds")
                 .arg(kPortListGiveUpSeconds));
      return;
    }
    if (portListWaitSeconds_ == kPortListResendSeconds) {
      emit notice(
          QStringLiteral("The packet engine has not answered the port-list request; "
                         "asking again."));
      auto request = BuildPortListRequest();
      SendUnit(request);
    }
  }
  if (socket_.bytesToWrite() > 0 && !wroteSinceTick_) {
    if (++stalledSeconds_ >= kStallSeconds) {
      GiveUp(
          QStringLiteral("the packet engine has read nothing for %1 seconds").arg(kStallSeconds));
      return;
    }
  } else {
    stalledSeconds_ = 0;
  }
  wroteSinceTick_ = false;
}

void PESocket::GiveUp(const QString& reason) {
  closing_ = true;
  socket_.abort();
  emit lost(reason);
}

void PESocket::OnReadyRead() {
  std::uint8_t chunk[kReadChunk];
  while (!closing_) {
    const qint64 n = socket_.read(reinterpret_cast<char*>(chunk), kReadChunk);
    if (n <= 0) break;
    handler_.OnReadBegin();
    receiver_.Feed(std::span<const std::uint8_t>(chunk, static_cast<std::size_t>(n)), handler_);
    handler_.OnReadEnd();
    if (receiver_.broken()) {
      // Nothing after a garbled header can be trusted to be in step; a new
      // connection starts the stream afresh.
      GiveUp(QStringLiteral("the packet engine sent a unit of impossible length"));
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
    // Read and drop what the engine still had in flight, until it closes
    // too, goes quiet for a moment, or the whole wait runs out: an engine
    // that keeps sending must not hold the shutdown.
    const QDeadlineTimer deadline(kDrainMilliseconds);
    while (socket_.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired() &&
           socket_.waitForReadyRead(
               static_cast<int>(std::min<qint64>(kQuietMilliseconds, deadline.remainingTime())))) {
      socket_.readAll();
    }
  }
  socket_.abort();
}

}  // namespace kelvarin
