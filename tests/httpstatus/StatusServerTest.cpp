#include <gtest/gtest.h>
#include <sys/socket.h>

#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "httpstatus/StatusServer.h"
#include "support/TestApp.h"

// The status server over real loopback sockets, its deadlines driven by
// calling Tick() as its one-second timer would.

namespace kelvarin {
namespace {

class StatusServerTest : public ::testing::Test {
 protected:
  StatusServerTest()
      : app_((test::TestApp(), true)),
        server_(
            [this](std::size_t limit) {
              lastLimit_ = limit;
              StatusSnapshot s;
              s.version = "Kelvarin test";
              s.ports = {{1, "Port1", "radio", "N0CALL-10"}};
              s.counters = {{"heard", "frames heard", true, {heard_}, heard_}};
              return s;
            },
            StatusServer::Timing::DrivenByCaller) {
    EXPECT_TRUE(server_.Listen(QHostAddress::LocalHost, 0));
  }

  std::unique_ptr<QTcpSocket> Open(const QByteArray& send = {}) {
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, server_.port());
    EXPECT_TRUE(socket->waitForConnected(2000));
    if (!send.isEmpty()) socket->write(send);
    return socket;
  }

  // Sends `request` and reads until the server closes (or 3 s pass).
  QByteArray Exchange(const QByteArray& request) {
    auto socket = Open(request);
    QByteArray reply;
    // A reply that never ends is the caller's to judge from what came.
    (void)QTest::qWaitFor(
        [&] {
          reply += socket->readAll();
          return socket->state() == QAbstractSocket::UnconnectedState;
        },
        3000);
    return reply + socket->readAll();
  }

  // Waits until `socket` has sent `text` (or is closed); all it read so far.
  static QByteArray ReadUntil(QTcpSocket& socket, QByteArray& buffer, const QByteArray& text) {
    (void)QTest::qWaitFor(
        [&] {
          buffer += socket.readAll();
          return buffer.contains(text) || socket.state() == QAbstractSocket::UnconnectedState;
        },
        3000);
    return buffer;
  }

  static bool ClosedWithin(QTcpSocket& socket, int ms) {
    return QTest::qWaitFor(
        [&] {
          socket.readAll();
          return socket.state() == QAbstractSocket::UnconnectedState;
        },
        ms);
  }

  bool app_;  // the application exists before the server
  std::uint64_t heard_ = 7;
  std::size_t lastLimit_ = 0;
  StatusServer server_;
};

TEST_F(StatusServerTest, RoutesMethodsAndStatusCodes) {
  struct Case {
    const char* request;
    const char* statusLine;
    const char* inBody;  // nullptr: no body at all
  } cases[] = {
      {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK", "<!doctype html>"},
      {"HEAD / HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK", nullptr},
      {"GET /metrics HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK",
       "kelvarin_frames_heard_total{port=\"1\"} 7"},
      {"GET /status.json?limit=many HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 400", "400"},
      {"GET /status.json?limit=5 HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK",
       "\"heard\":7"},
      {"GET /nothing-here HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404 Not Found", "404"},
      {"POST /metrics HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nhi",
       "HTTP/1.1 405 Method Not Allowed", "405"},
      {"DELETE / HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405", "405"},
      {"OPTIONS * HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405", "405"},
  };
  for (const Case& c : cases) {
    const QByteArray reply = Exchange(c.request);
    EXPECT_TRUE(reply.startsWith(c.statusLine)) << c.request << "\n" << reply.left(200).data();
    const qsizetype end = reply.indexOf("\r\n\r\n");
    ASSERT_GE(end, 0) << c.request;
    const QByteArray body = reply.mid(end + 4);
    if (c.inBody) {
      EXPECT_TRUE(body.contains(c.inBody)) << c.request << "\n" << body.left(300).data();
    } else {
      EXPECT_TRUE(body.isEmpty()) << c.request;
      EXPECT_TRUE(reply.contains("Content-Length: ")) << c.request;
    }
    if (QByteArray(c.statusLine).contains("405")) EXPECT_TRUE(reply.contains("Allow: GET, HEAD"));
  }
  EXPECT_EQ(lastLimit_, 5u);
}

// Malformed requests are answered or closed, and the server goes on.
TEST_F(StatusServerTest, BadRequestsAreClosedAndTheServerGoesOn) {
  const QByteArray bad[] = {
      "GARBAGE\r\n\r\n",
      "GET\r\n\r\n",
      "GET / HTTP/9.9\r\n\r\n",
      QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\0\0\0\r\n\r\n", 29),
      "GET / HTTP/1.1\r\nX: " + QByteArray(1 << 20, 'a') + "\r\n\r\n",
  };
  for (const QByteArray& request : bad) {
    auto socket = Open(request);
    bool closed = ClosedWithin(*socket, 1000);
    for (int t = 0; !closed && t < StatusListener::kRequestTicks; ++t) {
      server_.Tick();
      closed = ClosedWithin(*socket, 50);
    }
    EXPECT_TRUE(closed) << request.left(30).data();
  }
  EXPECT_EQ(server_.figures().refusedHeaderSize, 1u);
  EXPECT_TRUE(Exchange("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200"));
}

TEST_F(StatusServerTest, HugeHeadGets431) {
  auto socket = Open("GET / HTTP/1.1\r\nHost: x\r\nCookie: " + QByteArray(9000, 'c'));
  QByteArray reply;
  ReadUntil(*socket, reply, "\r\n\r\n");
  EXPECT_TRUE(reply.startsWith("HTTP/1.1 431")) << reply.left(100).data();
}

// A client that trickles its request forever gives its slot back after the
// request deadline, and not before.
TEST_F(StatusServerTest, SlowRequestIsCutAtTheDeadline) {
  auto socket = Open("GET / HTTP/1.1\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_.clients() == 1; }, 2000));
  for (int t = 1; t < StatusListener::kRequestTicks; ++t) {
    socket->write("X-Slow: 1\r\n");
    server_.Tick();
    EXPECT_FALSE(ClosedWithin(*socket, 20)) << "tick " << t;
  }
  server_.Tick();
  QByteArray reply;
  ReadUntil(*socket, reply, "\r\n\r\n");
  EXPECT_TRUE(reply.startsWith("HTTP/1.1 408")) << reply.left(100).data();
  EXPECT_TRUE(ClosedWithin(*socket, 2000));
  EXPECT_EQ(server_.figures().closedIdle, 1u);
}

TEST_F(StatusServerTest, SeventeenthClientGets503) {
  std::vector<std::unique_ptr<QTcpSocket>> clients;
  for (std::size_t i = 0; i < StatusListener::kMaxClients; ++i) {
    clients.push_back(Open("GET /events HTTP/1.1\r\nHost: x\r\n\r\n"));
  }
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return server_.streams() == StatusListener::kMaxClients; }, 3000));
  ASSERT_EQ(server_.streams(), StatusListener::kMaxClients);
  const QByteArray refused = Exchange("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_TRUE(refused.startsWith("HTTP/1.1 503 Service Unavailable")) << refused.data();
  EXPECT_EQ(server_.figures().refusedBusy, 1u);
  // One leaves; the next one is served.
  clients.back()->abort();
  clients.pop_back();
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return server_.clients() < StatusListener::kMaxClients; }, 3000));
  EXPECT_TRUE(Exchange("GET / HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200"));
}

TEST_F(StatusServerTest, EventStreamCatchesUpThenFollows) {
  for (int i = 1; i <= 3; ++i) server_.NoteTraffic(i, "Port1", "digi", "widen", "N0AAA>APRS:" + std::to_string(i));
  auto page = Open("GET /events HTTP/1.1\r\nHost: x\r\nAccept: text/event-stream\r\n\r\n");
  QByteArray seen;
  ReadUntil(*page, seen, "event: status");
  EXPECT_TRUE(seen.startsWith("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream"));
  EXPECT_TRUE(seen.contains("id: 3\nevent: traffic\ndata: [{\"seq\":1,")) << seen.data();

  server_.NoteTraffic(4, "Port1", "drop", "duplicate", "N0AAA>APRS:again");
  server_.FlushTraffic();
  ReadUntil(*page, seen, "id: 4\n");
  EXPECT_TRUE(seen.contains("\"reason\":\"duplicate\"")) << seen.data();

  // The status follows once a second, rendered with the stream's limit.
  heard_ = 8;
  server_.Tick();
  ReadUntil(*page, seen, "\"heard\":8");
  EXPECT_TRUE(seen.contains("\"heard\":8"));
  EXPECT_EQ(lastLimit_, StatusServer::kStreamHeardLimit);

  // A page that reconnects gets only what it missed.
  auto again = Open("GET /events HTTP/1.1\r\nHost: x\r\nLast-Event-ID: 3\r\n\r\n");
  QByteArray missed;
  ReadUntil(*again, missed, "event: status");
  EXPECT_TRUE(missed.contains("id: 4\nevent: traffic\ndata: [{\"seq\":4,")) << missed.data();
  EXPECT_FALSE(missed.contains("\"seq\":3"));
}

// A client that opens the stream and never reads is cut off once its
// backlog passes the bound; the server's buffer for it never grows past it.
TEST_F(StatusServerTest, NeverReadingClientIsDropped) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  const int small = 4096;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  QTcpSocket stalled;
  ASSERT_TRUE(stalled.setSocketDescriptor(fd, QAbstractSocket::UnconnectedState));
  stalled.setReadBufferSize(1);  // Qt reads no more than this, so the kernel buffers fill
  stalled.connectToHost(QHostAddress::LocalHost, server_.port());
  ASSERT_TRUE(stalled.waitForConnected(2000));
  stalled.write("GET /events HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_.streams() == 1; }, 3000));
  ASSERT_EQ(server_.streams(), 1u);

  const std::string text(200, 'x');
  for (int round = 0; round < 2000 && server_.streams() == 1; ++round) {
    for (int i = 0; i < 50; ++i) server_.NoteTraffic(round, "Port1", "digi", "widen", text);
    server_.FlushTraffic();
    QTest::qWait(1);
  }
  EXPECT_EQ(server_.streams(), 0u);
  EXPECT_EQ(server_.figures().droppedSlowReader, 1u);
  // Everyone else is still served.
  EXPECT_TRUE(Exchange("GET /status.json HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200"));
}

}  // namespace
}  // namespace kelvarin
