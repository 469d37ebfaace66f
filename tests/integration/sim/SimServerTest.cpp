// The simulator's engine and APRS-IS servers, driven over real loopback TCP
// the way the station drives them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <vector>

#include "engine/EngineUnit.h"
#include "engine/UnitReceiver.h"
#include "sim/AprsIsServer.h"
#include "sim/SimEngine.h"

namespace kelvarin::sim {
namespace {

constexpr int kWaitMs = 5000;

void EnsureApp() {
  static int argc = 1;
  static char name[] = "sim_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

struct Unit {
  UnitHeader header;
  std::string data;
};

// A station's side of the engine API: sends units, collects what comes back.
class EngineClient : public UnitHandler {
 public:
  explicit EngineClient(quint16 port) {
    socket_.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
      const QByteArray bytes = socket_.readAll();
      receiver_.Feed({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                      static_cast<std::size_t>(bytes.size())},
                     *this);
    });
  }
  void OnUnit(const EngineUnit& unit) override {
    units.push_back({unit.header, std::string(reinterpret_cast<const char*>(unit.data.data()),
                                              unit.data.size())});
  }
  void Send(const std::vector<std::uint8_t>& unit) {
    socket_.write(reinterpret_cast<const char*>(unit.data()), static_cast<qsizetype>(unit.size()));
  }
  void Send(int port, char kind, std::string_view from, std::string_view to,
            const std::string& data) {
    const auto header =
        EncodeUnitHeader(port, kind, from, to, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> unit(header.begin(), header.end());
    unit.insert(unit.end(), data.begin(), data.end());
    Send(unit);
  }
  // Waits for the next unit of `kind`; the units before it are skipped.
  const Unit* Next(char kind) {
    const auto found = [&] {
      while (next_ < units.size()) {
        if (units[next_].header.kind == static_cast<std::uint16_t>(kind)) return true;
        ++next_;
      }
      return false;
    };
    if (!QTest::qWaitFor(found, kWaitMs)) return nullptr;
    return &units[next_++];
  }

  std::vector<Unit> units;

 private:
  QTcpSocket socket_;
  UnitReceiver receiver_;
  std::size_t next_ = 0;
};

bool Matches(const std::string& text, const char* pattern) {
  return QRegularExpression(QRegularExpression::anchoredPattern(pattern))
      .match(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())))
      .hasMatch();
}

TEST(SimEngine, ServesPortListFramesAndTransmitReports) {
  EnsureApp();
  SimEngine engine;
  engine.AddPort("Port1 first radio");
  engine.AddPort("Port2 second;radio");
  ASSERT_TRUE(engine.Listen(0));
  ASSERT_NE(engine.serverPort(), 0);

  EngineClient station(engine.serverPort());
  station.Send(BuildPortListRequest());
  station.Send(BuildMonitorRequest());
  station.Send(BuildRawFrameRequest());
  const Unit* list = station.Next('G');
  ASSERT_TRUE(list);
  EXPECT_EQ(list->data, "2;Port1 first radio;Port2 second radio;");
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.rawClientCount() == 1; }, kWaitMs));

  // A scripted station heard on port 1: the raw frame and the monitor text.
  ASSERT_TRUE(engine.Hear(1, "N0CALL-9>APRS,WIDE2-2:>hello"));
  EXPECT_FALSE(engine.Hear(2, "N0CALL-9>APRS:>no such port"));
  const Unit* raw = station.Next('K');
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->header.port, 1);
  const std::string expectedRaw = std::string("\0", 1) +
                                  "\x82\xa0\xa4\xa6\x40\x40\x60"  // APRS
                                  "\x9c\x60\x86\x82\x98\x98\x72"  // N0CALL-9
                                  "\xae\x92\x88\x8a\x64\x40\x65"  // WIDE2-2, last
                                  "\x03\xf0>hello";
  EXPECT_EQ(raw->data, expectedRaw);
  const Unit* heard = station.Next('U');
  ASSERT_TRUE(heard);
  EXPECT_EQ(heard->header.port, 1);
  EXPECT_TRUE(Matches(
      heard->data,
      R"( 2:Fm N0CALL-9 To APRS Via WIDE2-2 <UI pid=F0 Len=6 >\[\d\d:\d\d:\d\d\]\r>hello\r)"))
      << heard->data;

  // What the station sends is transmitted and reported back as 'T'.
  const std::string digipeated = std::string("\0", 1) +
                                 "\x82\xa0\xa4\xa6\x40\x40\x60"
                                 "\x9c\x60\x86\x82\x98\x98\x72"
                                 "\x9c\x60\x86\x82\x98\x98\xf4"  // N0CALL-10*
                                 "\xae\x92\x88\x8a\x64\x40\x63"  // WIDE2-1, last
                                 "\x03\xf0>hello";
  station.Send(0, 'K', "", "", digipeated);
  const Unit* report = station.Next('T');
  ASSERT_TRUE(report);
  EXPECT_EQ(report->header.port, 0);
  EXPECT_EQ(report->header.callFrom, "N0CALL-9");
  EXPECT_EQ(report->header.callTo, "APRS");
  EXPECT_TRUE(Matches(
      report->data,
      R"( 1:Fm N0CALL-9 To APRS Via N0CALL-10\* WIDE2-1 <UI pid=F0 Len=6 >\[\d\d:\d\d:\d\d\]\r>hello\r)"))
      << report->data;

  // Beacons come as 'V' (via block: count, 10-byte slots) and 'M'.
  station.Send(1, 'V', "N0CALL", "APRS",
               std::string("\x02WIDE1-1\0\0\0WIDE2-2\0\0\0", 21) + ">beacon");
  station.Send(1, 'M', "N0CALL", "APRS", ">direct");
  station.Send(7, 'M', "N0CALL", "APRS", ">no such port");
  ASSERT_TRUE(station.Next('T'));
  ASSERT_TRUE(station.Next('T'));
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "N0CALL-9>APRS,N0CALL-10*,WIDE2-1:>hello"},
      {1, "N0CALL>APRS,WIDE1-1,WIDE2-2:>beacon"},
      {1, "N0CALL>APRS:>direct"},
  };
  std::vector<std::pair<int, std::string>> sent;
  for (const Transmission& t : engine.transmitted()) sent.emplace_back(t.port, t.tnc2);
  EXPECT_EQ(sent, expected);
}

TEST(SimEngine, RestartClosesClientsAndServesNewOnes) {
  EnsureApp();
  SimEngine engine;
  engine.AddPort("only");
  ASSERT_TRUE(engine.Listen(0));
  QTcpSocket first;
  first.connectToHost(QHostAddress(QHostAddress::LocalHost), engine.serverPort());
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.clientCount() == 1; }, kWaitMs));
  engine.DisconnectClients();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return first.state() == QAbstractSocket::UnconnectedState; }, kWaitMs));

  EngineClient second(engine.serverPort());
  second.Send(BuildPortListRequest());
  const Unit* list = second.Next('G');
  ASSERT_TRUE(list);
  EXPECT_EQ(list->data, "1;only;");
  EXPECT_EQ(engine.clientCount(), 1);
}

TEST(AprsIsServer, TakesLoginAndLinesAndSendsItsOwn) {
  EnsureApp();
  AprsIsServer server;
  std::vector<QByteArray> logins;
  std::vector<QByteArray> lines;
  QObject::connect(&server, &AprsIsServer::LoginReceived,
                   [&](const QByteArray& line) { logins.push_back(line); });
  QObject::connect(&server, &AprsIsServer::LineReceived,
                   [&](const QByteArray& line) { lines.push_back(line); });
  ASSERT_TRUE(server.Listen(0));

  QTcpSocket gate;
  QByteArray received;
  QObject::connect(&gate, &QTcpSocket::readyRead, [&] { received += gate.readAll(); });
  gate.connectToHost(QHostAddress(QHostAddress::LocalHost), server.serverPort());
  ASSERT_TRUE(QTest::qWaitFor([&] { return received == "# kelvarin-sim\r\n"; }, kWaitMs));

  gate.write("user N0CALL pass 12345 vers Kelvarin 2005 \r\nN0CALL>APRS,TCPIP*:>one\r");
  gate.write("\nN0CALL>APRS:>two\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return lines.size() == 2; }, kWaitMs));
  EXPECT_EQ(logins, std::vector<QByteArray>{"user N0CALL pass 12345 vers Kelvarin 2005 "});
  EXPECT_EQ(lines, (std::vector<QByteArray>{"N0CALL>APRS,TCPIP*:>one", "N0CALL>APRS:>two"}));

  received.clear();
  server.SendLine("N0CALL-1>APRS:>from the net");
  server.SendComment();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return received == "N0CALL-1>APRS:>from the net\r\n# kelvarin-sim\r\n"; }, kWaitMs))
      << received.constData();
}

}  // namespace
}  // namespace kelvarin::sim
