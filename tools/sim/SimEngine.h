#pragma once

// SimEngine: a packet engine with virtual radio ports, serving the engine API
// on a TCP port. Used by kelvarin-sim and, inside test processes, as the
// engine that the station talks to.
//
//   SimEngine engine;
//   engine.AddPort("Port1 first radio");       // port 0; AddPort returns the number
//   engine.Listen(0);                          // 127.0.0.1, any free port
//   quint16 port = engine.serverPort();
//   engine.Hear(0, "N0CALL-9>APRS,WIDE2-2:>hello");
//   connect(&engine, &SimEngine::FrameTransmitted, ...);
//   engine.transmitted();                      // {port, "N0CALL-9>APRS,...:>hello"}, in order
//
// What a client gets:
// - 'G' -> a 'G' reply "N;desc0;desc1;...;" to that client.
// - 'm' -> from then on 'U' (heard) and 'T' (transmitted) monitor texts.
// - 'k' -> from then on 'K' raw frames heard on the ports.
// - 'K', 'M', 'V' on a known port -> the frame is "transmitted": it is
//   recorded, FrameTransmitted is emitted and every monitoring client gets a
//   'T' unit (callFrom/callTo = source/destination, data = monitor header
//   line, CR, information field, CR). With an echo delay set, a neighbouring
//   digipeater hears it and repeats it; the repeat is heard on the same port
//   after the delay (so a station can show its duplicate suppression).
// Every unit a client sends is also reported through UnitReceived.
// Heard frames go out as a 'K' unit (leading byte 0, control 0x03, PID 0xF0)
// and a 'U' monitor text of the same form as 'T'.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/Tnc2Frame.h"

namespace kelvarin::sim {

class SimClient;

struct Transmission {
  int port = 0;
  std::string tnc2;
};

class SimEngine : public QObject {
  Q_OBJECT

 public:
  explicit SimEngine(QObject* parent = nullptr);
  ~SimEngine() override;

  // IPv4 loopback unless told otherwise; port 0 picks a free one.
  bool Listen(quint16 port = 0,
              const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
  quint16 serverPort() const;
  QString errorString() const;
  // Stops listening and closes every client connection.
  void Close();
  // Closes every client connection but keeps listening: the engine "restarts".
  void DisconnectClients();

  // Adds a radio port and returns its number. ';' would split the port list,
  // so it is replaced by a blank.
  int AddPort(std::string description);
  int portCount() const;

  // A frame heard on `port`: 'K' to clients that asked for raw frames, 'U' to
  // those that asked for monitor text. False for an unknown port or bad text.
  bool Hear(int port, std::string_view tnc2);
  bool Hear(int port, const Tnc2Frame& frame);
  // Any unit, as it is, to every client (for tests of odd engine behaviour).
  void SendToClients(std::span<const std::uint8_t> unit);

  // 0 switches the neighbour off.
  void SetEchoDelay(int milliseconds, std::string neighbourCall = "N0DIGI");
  // The record of transmissions grows without bound; a benchmark turns it off.
  void SetRecordTransmissions(bool on);
  const std::vector<Transmission>& transmitted() const;

  int clientCount() const;
  // Clients that asked for raw frames.
  int rawClientCount() const;

 signals:
  void ClientConnected();
  void ClientDisconnected();
  // The first time any client asks for raw frames ('k'): scripts start here.
  void RawFramesRequested();
  void UnitReceived(int port, char kind, const QByteArray& callFrom, const QByteArray& callTo,
                    const QByteArray& data);
  void FrameHeard(int port, const QByteArray& tnc2);
  void FrameTransmitted(int port, const QByteArray& tnc2);
  // Something a client sent that the engine refused, in words.
  void Notice(const QString& text);

 private:
  friend class SimClient;

  void AcceptClients();
  void RemoveClient(SimClient* client);
  void HandleUnit(SimClient& client, int port, char kind, const std::string& callFrom,
                  const std::string& callTo, std::span<const std::uint8_t> data);
  void SendPortList(SimClient& client);
  void Transmit(int port, const Tnc2Frame& frame);
  std::optional<Tnc2Frame> UnprotoFrame(char kind, const std::string& callFrom,
                                        const std::string& callTo,
                                        std::span<const std::uint8_t> data);
  bool KnownPort(int port, char kind);

  QTcpServer server_;
  std::vector<std::unique_ptr<SimClient>> clients_;
  std::vector<std::string> descriptions_;
  std::vector<Transmission> transmitted_;
  bool record_ = true;
  bool rawRequested_ = false;
  int echoDelayMs_ = 0;
  std::string neighbourCall_;
};

}  // namespace kelvarin::sim
