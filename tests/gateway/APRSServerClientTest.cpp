#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "gateway/AprsServerLink.h"
#include "settings/MemorySettingsStore.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

constexpr int kWaitMs = 5000;

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "gateway-client-test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// An APRS-IS server on loopback: accepts clients, reads what they send and
// sends them lines.
class FakeAprsServer {
 public:
  bool Listen(quint16 port = 0) { return server_.listen(QHostAddress::LocalHost, port); }
  quint16 port() const { return server_.serverPort(); }

  QTcpSocket* WaitForClient() {
    if (!QTest::qWaitFor([&] { return server_.hasPendingConnections(); }, kWaitMs)) return nullptr;
    return server_.nextPendingConnection();
  }
  static QByteArray ReadUntilCrLf(QTcpSocket* client) {
    QByteArray received;
    (void)QTest::qWaitFor(
        [&] {
          received += client->readAll();
          return received.contains("\r\n");
        },
        kWaitMs);
    return received;
  }
  bool HasPendingClient() const { return server_.hasPendingConnections(); }

 private:
  QTcpServer server_;
};

class APRSServerClientTest : public ::testing::Test {
 protected:
  void SetUp() override { App(); }
  void Configure(const std::string& server, const std::string& login, const std::string& password) {
    store.WriteProfileString(kSettingsSection, "APRSERVER", server);
    store.WriteProfileString(kSettingsSection, "APRSRVLOGIN", login);
    store.WriteProfileString(kSettingsSection, "APRSRVPASSWORD", password);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) link.SecondTick();
  }
  // Connects the link to `server` and returns the server side once the
  // login line has arrived.
  QTcpSocket* ConnectAndLogin(FakeAprsServer& server) {
    link.ConnectAprsServer();
    QTcpSocket* client = server.WaitForClient();
    if (client == nullptr) return nullptr;
    lastLogin = FakeAprsServer::ReadUntilCrLf(client);
    if (!QTest::qWaitFor([&] { return link.connected(); }, kWaitMs)) return nullptr;
    return client;
  }

  MemorySettingsStore store;
  test::FixedClock clock;
  std::vector<ServerLineRecord> lines;
  AprsServerLink link{store, clock,
                      [this](const ServerLineRecord& line) { lines.push_back(line); }};
  QByteArray lastLogin;
};

TEST_F(APRSServerClientTest, LoginLineIsSentOnceConnected) {
  FakeAprsServer server;
  ASSERT_TRUE(server.Listen());
  const std::string address = "127.0.0.1:" + std::to_string(server.port());

  Configure(address, "N0CALL-10", "12345");
  ASSERT_NE(ConnectAndLogin(server), nullptr);
  EXPECT_EQ(lastLogin, QByteArray("user N0CALL-10 pass 12345 vers Kelvarin 2005 \r\n"));

  // an empty password gives the station's call and the default password
  store.WriteProfileString(kSettingsSection, "MYCALL", "N0GATE");
  Configure("localhost:" + std::to_string(server.port()), "N0CALL-10", "");
  ASSERT_NE(ConnectAndLogin(server), nullptr);
  EXPECT_EQ(lastLogin, QByteArray("user N0GATE pass ZUDOZAZEV350 vers Kelvarin 2005 \r\n"));
}

TEST_F(APRSServerClientTest, ServerSettingChoosesThePort) {
  struct Case {
    const char* suffix;
    quint16 port;
  } cases[] = {{":14580", 14580}, {"", 23}, {":0", 23}, {":x", 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    FakeAprsServer server;
    if (!server.Listen(c.port)) GTEST_SKIP() << "cannot listen on port " << c.port;
    Configure(std::string("127.0.0.1") + c.suffix, "N0CALL", "1");
    ASSERT_NE(ConnectAndLogin(server), nullptr);
    EXPECT_TRUE(lastLogin.startsWith("user N0CALL pass 1 "));
    link.Disconnect();
  }
}

TEST_F(APRSServerClientTest, ReceivedLinesAreSplitCheckedAndHandedOver) {
  FakeAprsServer server;
  ASSERT_TRUE(server.Listen());
  Configure("127.0.0.1:" + std::to_string(server.port()), "N0CALL", "1");
  QTcpSocket* peer = ConnectAndLogin(server);
  ASSERT_NE(peer, nullptr);

  const std::string head = "N0CALL>APRS:";
  const std::string max = head + std::string(kMaxServerLineLength - head.size(), 'x');
  const std::string over = max + "y";
  const std::string feed = "# aprsc 2.1.4 comment line\r\n" + over + "\r\n" +  // 501: dropped alone
                           max + "\r\n" +                                      // 500: kept
                           "N0CALL>APRS,TCPIP*:!12345678\r\n" +                // 9-character info
                           "N0CALL>APRS,TCPIP*:!123456789\r\n" +               // 10
                           "N0CALL-15>APRS,TCPIP*:!123456789\r\n" +            // 9-character source
                           "N0CALLX-15>APRS,TCPIP*:!123456789\r\n" +           // 10
                           "N0CALL>APRS:last line here\r\n";
  // in two writes, the last line split across them
  const std::size_t cut = feed.size() - 8;
  peer->write(feed.data(), static_cast<qint64>(cut));
  ASSERT_TRUE(QTest::qWaitFor([&] { return lines.size() == 3; }, kWaitMs));
  peer->write(feed.data() + cut, static_cast<qint64>(feed.size() - cut));
  ASSERT_TRUE(QTest::qWaitFor([&] { return lines.size() == 4; }, kWaitMs));

  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].info, max.substr(head.size()));
  EXPECT_EQ(lines[1].source, "N0CALL");
  EXPECT_EQ(lines[1].info, "!123456789");
  EXPECT_EQ(lines[2].source, "N0CALL-15");
  EXPECT_EQ(lines[3].info, "last line here");
  EXPECT_EQ(lines[3].monitorText,
            "GT:Fm N0CALL To APRS Via MYGATE* <UI pid=F0 Len=14 >[10:34:56]\rlast line here\r");
  EXPECT_EQ(link.client()->droppedLongLines(), 1u);
}

// Lines the server would refuse never leave; the good ones around them do,
// in order.
TEST_F(APRSServerClientTest, LinesTheServerWouldRefuseAreNeverSent) {
  FakeAprsServer server;
  ASSERT_TRUE(server.Listen());
  Configure("127.0.0.1:" + std::to_string(server.port()), "N0CALL", "1");
  QTcpSocket* peer = ConnectAndLogin(server);
  ASSERT_NE(peer, nullptr);

  const std::string head = "N0CALL>APRS,TCPIP*:";
  const std::string longest = head + std::string(510 - head.size(), 'x') + "\r";
  struct Case {
    std::string line;
    bool sent;
  };
  const Case cases[] = {
      {"N0CALL>APRS,TCPIP*:first\r", true},
      {head + std::string(2920, 'x') + "\r", false},  // too_long
      {longest, true},                                // 510 before the line end
      {head + std::string(511 - head.size(), 'x') + "\r", false},
      {"N0CALL>,TCPIP*:no destination\r", false},  // bad_line
      {"N0CALL>:no destination\r", false},
      {"N0CALL>APRS,TCPIP*:last\r", true},
  };
  std::string expected;
  for (const Case& c : cases) {
    link.SendLine(c.line);
    if (c.sent) expected += c.line;
  }
  QByteArray received;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        received += peer->readAll();
        return received.size() >= static_cast<qsizetype>(expected.size());
      },
      kWaitMs));
  QTest::qWait(50);
  received += peer->readAll();
  EXPECT_EQ(received.toStdString(), expected);
  EXPECT_EQ(link.client()->droppedTooLong(), 2u);
  EXPECT_EQ(link.client()->droppedBadLine(), 2u);
}

TEST_F(APRSServerClientTest, ClosedConnectionIsReplacedWhenTheCountdownRunsOut) {
  FakeAprsServer server;
  ASSERT_TRUE(server.Listen());
  Configure("127.0.0.1:" + std::to_string(server.port()), "N0CALL", "1");
  QTcpSocket* peer = ConnectAndLogin(server);
  ASSERT_NE(peer, nullptr);
  Ticks(10);

  peer->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !link.connected(); }, kWaitMs));
  // a line sent now goes nowhere, quietly
  link.SendLine("N0CALL>APRS,TCPIP*:lost\r");
  Ticks(49);
  EXPECT_EQ(link.connectAttempts(), 1u);  // still waiting
  EXPECT_TRUE(link.hasClient());
  Ticks(1);  // the 60th tick replaces the client
  EXPECT_EQ(link.connectAttempts(), 2u);
  QTcpSocket* again = server.WaitForClient();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(FakeAprsServer::ReadUntilCrLf(again),
            QByteArray("user N0CALL pass 1 vers Kelvarin 2005 \r\n"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.connected(); }, kWaitMs));
  // gated lines go to the new connection as they are
  link.SendLine("N0CALL-9>APRS,TCPIP*:!4903.50N/07201.75W-\r");
  QByteArray gated;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        gated += again->readAll();
        return gated.endsWith('\r');
      },
      kWaitMs));
  EXPECT_EQ(gated, QByteArray("N0CALL-9>APRS,TCPIP*:!4903.50N/07201.75W-\r"));

  // a connected client is left alone at the next expiry
  Ticks(60);
  EXPECT_EQ(link.connectAttempts(), 2u);

  // after the user disconnects nothing is retried
  link.Disconnect();
  Ticks(120);
  EXPECT_FALSE(link.hasClient());
}

TEST_F(APRSServerClientTest, SilentConnectionIsClosedAfter120Ticks) {
  FakeAprsServer server;
  ASSERT_TRUE(server.Listen());
  Configure("127.0.0.1:" + std::to_string(server.port()), "N0CALL", "1");
  QTcpSocket* peer = ConnectAndLogin(server);
  ASSERT_NE(peer, nullptr);

  // any line now and then keeps it alive
  Ticks(100);
  peer->write("N0CALL>APRS:still here, server\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return lines.size() == 1; }, kWaitMs));
  Ticks(119);
  EXPECT_TRUE(link.connected());

  // then silence: the 120th silent tick closes it as if the server had ...
  Ticks(1);
  EXPECT_FALSE(link.connected());
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return peer->state() != QAbstractSocket::ConnectedState; }, kWaitMs));
  // ... and the countdown replaces it at its next expiry (tick 240)
  Ticks(19);
  EXPECT_EQ(link.connectAttempts(), 1u);
  Ticks(1);
  EXPECT_EQ(link.connectAttempts(), 2u);
  EXPECT_NE(server.WaitForClient(), nullptr);
}

TEST_F(APRSServerClientTest, StartUpConnectsOnlyWhenConfigured) {
  FakeAprsServer server;
  ASSERT_TRUE(server.Listen());
  Configure("127.0.0.1:" + std::to_string(server.port()), "N0CALL", "1");
  link.ConnectAtStartUp();
  EXPECT_FALSE(link.hasClient());
  Ticks(60);  // nothing to replace
  EXPECT_FALSE(link.hasClient());
  store.WriteProfileInt(kSettingsSection, "APRSRVCONNECTSTARTUP", 1);
  link.ConnectAtStartUp();
  EXPECT_TRUE(link.hasClient());
  EXPECT_NE(server.WaitForClient(), nullptr);
}

}  // namespace
}  // namespace kelvarin
