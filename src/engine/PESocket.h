#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <cstdint>

#include "base/EngineSender.h"
#include "engine/UnitReceiver.h"

namespace kelvarin {

// The one TCP connection to the packet engine. It sends the port-list request
// as soon as the connection is up, feeds every received chunk to the unit
// reassembly, and hands complete units, in order, to its handler. Sends are
// written whole into the socket in the order they are made.
//
// Nothing the engine does can hold the station up: data waiting for the
// engine is bounded (units past the bound are dropped, not queued), an
// engine that reads nothing for kStallSeconds while data waits, or never
// answers the port-list request, is given up as lost, and a disconnect
// waits at most kDrainMilliseconds for the engine's last bytes.
class PESocket : public QObject, public EngineSender {
  Q_OBJECT

 public:
  // The same bound as the APRS-IS side: a few seconds of the busiest channel.
  static constexpr qint64 kMaxPendingSendBytes = 64 * 1024;
  // Ticks that data may wait without the engine reading a byte of it.
  static constexpr int kStallSeconds = 30;
  // Ticks after connecting until the port-list request is sent once more,
  // and until an engine that still has not answered is given up.
  static constexpr int kPortListResendSeconds = 5;
  static constexpr int kPortListGiveUpSeconds = 10;
  // The whole of a disconnect's wait for the engine's last bytes.
  static constexpr int kDrainMilliseconds = 1000;

  PESocket(UnitHandler& handler, QObject* parent = nullptr);
  ~PESocket() override;

  // Starts a non-blocking IPv4 connect ("localhost" means 127.0.0.1).
  void ConnectTo(const QString& host, quint16 port);
  // Half-closes, drains what the engine still sends (at most
  // kDrainMilliseconds in all, however much it sends), and closes.
  void Disconnect();

  bool isConnected() const;
  void SendUnit(std::span<const std::uint8_t> unit) override;

  // The one-second tick: the port-list wait and the stalled-reader watch.
  void SecondTick();

  // Units not sent because kMaxPendingSendBytes were already waiting
  // (reason `engine_backlog`).
  std::uint64_t droppedBacklogUnits() const { return droppedBacklogUnits_; }
  qint64 pendingSendBytes() const { return socket_.bytesToWrite(); }
  QTcpSocket& socket() { return socket_; }

 signals:
  void connected();
  void connectFailed(QString reason);
  // The engine closed the connection or the network failed after it was up,
  // or the engine stopped taking part (see above).
  void lost(QString reason);
  // Something the operator should read, once per occurrence (not per unit).
  void notice(QString text);

 private:
  // Passes units on and notes that the port list has come.
  class PortListWatch : public UnitHandler {
   public:
    PortListWatch(UnitHandler& inner, bool& answered) : inner_(inner), answered_(answered) {}
    void OnUnit(const EngineUnit& unit) override;
    void OnUnitSkipped(const UnitHeader& header) override { inner_.OnUnitSkipped(header); }
    void OnStreamOutOfStep(const UnitHeader& header) override { inner_.OnStreamOutOfStep(header); }
    void OnReadBegin() override { inner_.OnReadBegin(); }
    void OnReadEnd() override { inner_.OnReadEnd(); }

   private:
    UnitHandler& inner_;
    bool& answered_;
  };

  void OnReadyRead();
  void OnError(QAbstractSocket::SocketError error);
  void OnDisconnected();
  void GiveUp(const QString& reason);

  QTcpSocket socket_;
  bool portListAnswered_ = false;
  PortListWatch handler_;
  UnitReceiver receiver_;
  bool wasConnected_ = false;
  bool closing_ = false;
  int portListWaitSeconds_ = 0;
  int stalledSeconds_ = 0;
  bool wroteSinceTick_ = false;
  bool backlogReported_ = false;
  std::uint64_t droppedBacklogUnits_ = 0;
};

}  // namespace kelvarin
