#pragma once

// A small APRS-IS server for the demo and the gateway tests.
//
//   AprsIsServer server;
//   server.Listen(0);                           // 127.0.0.1, any free port
//   server.SetFeed({"N0CALL>APRS:>hi", ...}, 2.0);  // lines per second, to every logged-in client
//   connect(&server, &AprsIsServer::LoginReceived, ...);  // the client's first line
//   connect(&server, &AprsIsServer::LineReceived, ...);   // every later line
//
// A client gets the comment "# kelvarin-sim" on connecting and again every
// 20 seconds (real servers keep idle connections alive the same way; the
// station treats a silent connection as dead). Feed lines start after the
// login line and are sent once (or in a loop) at the given rate. Lines are
// sent with CR LF; received lines may end in CR, LF or both.
//
// SetVerify() makes it answer the login as a server does, with
// "# logresp CALL verified, server KELVARIN-SIM" when the passcode belongs to
// the call (or "unverified"), or always one of them; by default it sends no
// answer.
// Later lines that start with "#" are commands: "#filter ..." is reported as
// FilterReceived, not as a packet line.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTcpSocket;

namespace kelvarin::sim {

inline constexpr int kCommentIntervalMs = 20000;
// A client line longer than this is cut off: the rest up to its end is dropped.
inline constexpr qsizetype kMaxIsLine = 512;

inline constexpr char kSimServerName[] = "KELVARIN-SIM";

// The APRS-IS passcode of a call (the SSID does not count).
int AprsPasscode(const QByteArray& call);

class AprsIsServer : public QObject {
  Q_OBJECT

 public:
  enum class Verify { ByPasscode, Always, Never, NoAnswer };

  explicit AprsIsServer(QObject* parent = nullptr);
  ~AprsIsServer() override;

  bool Listen(quint16 port = 0,
              const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
  quint16 serverPort() const;
  QString errorString() const;
  void Close();

  void SetFeed(std::vector<std::string> lines, double linesPerSecond, bool loop = false);
  // A line to every logged-in client now.
  void SendLine(const std::string& line);
  // What the 20-second timer does; public so tests need not wait for it.
  void SendComment();
  int clientCount() const;
  void SetVerify(Verify verify) { verify_ = verify; }
  // Feed lines written to clients so far.
  std::uint64_t feedLinesSent() const { return feedLinesSent_; }

 signals:
  void ClientConnected();
  void ClientDisconnected();
  void LoginReceived(const QByteArray& line);
  void LineReceived(const QByteArray& line);
  void FilterReceived(const QByteArray& filter);

 private:
  struct Client;

  void AcceptClients();
  void Read(Client& client);
  void Remove(Client* client);
  void FeedNext();
  void Write(Client& client, const QByteArray& line);
  void AnswerLogin(Client& client, const QByteArray& line);

  QTcpServer server_;
  std::vector<std::unique_ptr<Client>> clients_;
  QTimer commentTimer_;
  QTimer feedTimer_;
  std::vector<std::string> feed_;
  bool loop_ = false;
  double feedRate_ = 0;
  QElapsedTimer feedClock_;
  std::uint64_t feedSteps_ = 0;
  std::uint64_t feedLinesSent_ = 0;
  Verify verify_ = Verify::NoAnswer;
};

}  // namespace kelvarin::sim
