#include "sim/AprsIsServer.h"

#include <QTcpSocket>
#include <algorithm>

namespace kelvarin::sim {
namespace {

constexpr char kComment[] = "# kelvarin-sim";
constexpr int kMaxFeedTickMs = 100;
constexpr double kMsPerSecond = 1000.0;
// A stalled process does not flood its clients when it wakes.
constexpr std::int64_t kMaxFeedBurst = 1000;

}  // namespace

int AprsPasscode(const QByteArray& call) {
  const QByteArray base = call.toUpper().split('-').front();
  int hash = 0x73e2;
  for (qsizetype i = 0; i < base.size(); i += 2) {
    hash ^= static_cast<unsigned char>(base[i]) << 8;
    if (i + 1 < base.size()) hash ^= static_cast<unsigned char>(base[i + 1]);
  }
  return hash & 0x7fff;
}

struct AprsIsServer::Client {
  std::unique_ptr<QTcpSocket> socket;
  QByteArray line;
  bool loggedIn = false;
  std::size_t feedPosition = 0;
  bool gone = false;
};

AprsIsServer::AprsIsServer(QObject* parent) : QObject(parent) {
  connect(&server_, &QTcpServer::newConnection, this, &AprsIsServer::AcceptClients);
  commentTimer_.setInterval(kCommentIntervalMs);
  connect(&commentTimer_, &QTimer::timeout, this, &AprsIsServer::SendComment);
  connect(&feedTimer_, &QTimer::timeout, this, &AprsIsServer::FeedNext);
}

AprsIsServer::~AprsIsServer() = default;

bool AprsIsServer::Listen(quint16 port, const QHostAddress& address) {
  if (!server_.listen(address, port)) return false;
  commentTimer_.start();
  return true;
}

quint16 AprsIsServer::serverPort() const { return server_.serverPort(); }

QString AprsIsServer::errorString() const { return server_.errorString(); }

void AprsIsServer::Close() {
  server_.close();
  commentTimer_.stop();
  feedTimer_.stop();
  for (const auto& client : clients_) Remove(client.get());
}

void AprsIsServer::SetFeed(std::vector<std::string> lines, double linesPerSecond, bool loop) {
  feed_ = std::move(lines);
  loop_ = loop;
  feedTimer_.stop();
  feedRate_ = linesPerSecond;
  feedSteps_ = 0;
  if (feed_.empty() || linesPerSecond <= 0) return;
  feedClock_.start();
  feedTimer_.start(std::clamp(static_cast<int>(1000.0 / linesPerSecond), 1, kMaxFeedTickMs));
}

void AprsIsServer::SendLine(const std::string& line) {
  const QByteArray bytes = QByteArray::fromStdString(line);
  for (const auto& client : clients_) {
    if (client->loggedIn) Write(*client, bytes);
  }
}

void AprsIsServer::SendComment() {
  for (const auto& client : clients_) Write(*client, kComment);
}

int AprsIsServer::clientCount() const {
  return static_cast<int>(std::count_if(clients_.begin(), clients_.end(),
                                        [](const auto& client) { return !client->gone; }));
}

void AprsIsServer::AcceptClients() {
  while (QTcpSocket* pending = server_.nextPendingConnection()) {
    auto client = std::make_unique<Client>();
    client->socket.reset(pending);
    pending->setParent(nullptr);
    Client* raw = client.get();
    connect(pending, &QTcpSocket::readyRead, this, [this, raw] { Read(*raw); });
    connect(pending, &QTcpSocket::disconnected, this, [this, raw] { Remove(raw); });
    clients_.push_back(std::move(client));
    Write(*raw, kComment);
    emit ClientConnected();
  }
}

void AprsIsServer::Read(Client& client) {
  const QByteArray bytes = client.socket->readAll();
  for (const char c : bytes) {
    if (c == '\r' || c == '\n') {
      if (!client.line.isEmpty()) {
        if (!client.loggedIn) {
          client.loggedIn = true;
          AnswerLogin(client, client.line);
          emit LoginReceived(client.line);
        } else if (client.line.startsWith("#filter ")) {
          emit FilterReceived(client.line.mid(8));
        } else if (!client.line.startsWith('#')) {
          emit LineReceived(client.line);
        }
      }
      client.line.clear();
    } else if (client.line.size() < kMaxIsLine) {
      client.line.append(c);
    }
    if (client.gone) return;
  }
}

void AprsIsServer::AnswerLogin(Client& client, const QByteArray& line) {
  // "user CALL pass CODE vers ..."
  const QList<QByteArray> words = line.split(' ');
  if (verify_ == Verify::NoAnswer || words.size() < 4 || words[0] != "user") return;
  const QByteArray& call = words[1];
  bool verified = verify_ == Verify::Always;
  if (verify_ == Verify::ByPasscode && words[2] == "pass") {
    bool ok = false;
    const int code = words[3].toInt(&ok);
    verified = ok && code == AprsPasscode(call);
  }
  Write(client, "# logresp " + call + (verified ? " verified" : " unverified") + ", server " +
                    kSimServerName);
}

void AprsIsServer::Remove(Client* client) {
  if (client->gone) return;
  client->gone = true;
  client->socket->disconnect(this);
  client->socket->disconnectFromHost();
  QTimer::singleShot(0, this, [this, client] {
    std::erase_if(clients_, [client](const auto& c) { return c.get() == client; });
  });
  emit ClientDisconnected();
}

void AprsIsServer::FeedNext() {
  // The timer fires no faster than once a millisecond and may fire late: the
  // lines due by the clock are sent, so the rate holds at hundreds a second.
  const auto due = static_cast<std::int64_t>(feedRate_ * static_cast<double>(feedClock_.elapsed()) /
                                             kMsPerSecond) -
                   static_cast<std::int64_t>(feedSteps_);
  for (std::int64_t step = 0; step < std::min(due, kMaxFeedBurst); ++step) {
    ++feedSteps_;
    for (const auto& client : clients_) {
      if (!client->loggedIn || client->gone) continue;
      if (client->feedPosition >= feed_.size()) {
        if (!loop_) continue;
        client->feedPosition = 0;
      }
      Write(*client, QByteArray::fromStdString(feed_[client->feedPosition++]));
      ++feedLinesSent_;
    }
  }
}

void AprsIsServer::Write(Client& client, const QByteArray& line) {
  if (client.gone) return;
  client.socket->write(line + "\r\n");
}

}  // namespace kelvarin::sim
