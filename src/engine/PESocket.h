#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>

#include "base/EngineSender.h"
#include "engine/UnitReceiver.h"

namespace kelvarin {

// The one TCP connection to the packet engine. It sends the port-list request
// as soon as the connection is up, feeds every received chunk to the unit
// reassembly, and hands complete units, in order, to its handler. Sends are
// written whole into the socket in the order they are made.
class PESocket : public QObject, public EngineSender {
  Q_OBJECT

 public:
  PESocket(UnitHandler& handler, QObject* parent = nullptr);
  ~PESocket() override;

  // Starts a non-blocking IPv4 connect ("localhost" means 127.0.0.1).
  void ConnectTo(const QString& host, quint16 port);
  // Half-closes, drains what the engine still sends (briefly), and closes.
  void Disconnect();

  bool isConnected() const;
  void SendUnit(std::span<const std::uint8_t> unit) override;

 signals:
  void connected();
  void connectFailed(QString reason);
  // The engine closed the connection or the network failed after it was up.
  void lost(QString reason);

 private:
  void OnReadyRead();
  void OnError(QAbstractSocket::SocketError error);
  void OnDisconnected();

  QTcpSocket socket_;
  UnitHandler& handler_;
  UnitReceiver receiver_;
  bool wasConnected_ = false;
  bool closing_ = false;
};

}  // namespace kelvarin
