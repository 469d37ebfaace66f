// The gateway end to end: `kelvarin --headless` between the engine simulator
// and a small APRS-IS server, both inside this test. A server line that passes
// the Internet-to-RF filter leaves on RF as a third-party frame; a frame heard
// on a port that gates everything arrives at the server as its line.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "sim/AprsIsServer.h"
#include "sim/SimEngine.h"
#include "support/TestApp.h"

namespace kelvarin {
namespace {

constexpr int kWaitMs = 10000;

TEST(GatewayProgramTest, GatesBothWaysBetweenTheEngineAndTheServer) {
  test::TestApp();
  sim::SimEngine engine;
  engine.AddPort("Port1 simulated radio");
  ASSERT_TRUE(engine.Listen(0));
  sim::AprsIsServer server;
  ASSERT_TRUE(server.Listen(0));
  QByteArray login;
  QList<QByteArray> received;
  QObject::connect(&server, &sim::AprsIsServer::LoginReceived,
                   [&](const QByteArray& line) { login = line; });
  QObject::connect(&server, &sim::AprsIsServer::LineReceived,
                   [&](const QByteArray& line) { received.append(line); });

  QTemporaryDir dir;
  const QString settings = dir.filePath(QStringLiteral("kelvarin.conf"));
  QFile file(settings);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QStringLiteral("[SETTINGS]\nComputerName=127.0.0.1\nPort=%1\n"
                            "APRSERVER=127.0.0.1:%2\nAPRSRVCONNECTSTARTUP=1\n"
                            "APRSRVLOGIN=N0CALL-10\nAPRSRVPASSWORD=12345\n"
                            "MYCALL0=N0DIGI\nRF2I-0=2\nBTIME0=0\nPOSEVERY0=0\n"
                            "I2RF_FILTER=1\nI2RF_FILTER-0=N0CALL-9\nI2RF_VEHICLE=1\n"
                            "I2RF_RPCOUNT=1\nI2RF_RP_0=1\nI2RF_VIAPATH=WIDE2-2\n")
                 .arg(engine.serverPort())
                 .arg(server.serverPort())
                 .toLatin1());
  file.close();

  QProcess kelvarin;
  kelvarin.start(test::KelvarinBinary(),
                 {QStringLiteral("--headless"), QStringLiteral("--settings"), settings});
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return engine.rawClientCount() == 1 && !login.isEmpty(); }, kWaitMs));
  EXPECT_TRUE(login.startsWith("user N0CALL-10 pass 12345 vers Kelvarin 2005"));

  // Internet to RF: the filter passes N0CALL-9, a vehicle, to port 0.
  server.SendLine("N0CALL-9>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W>moving");
  server.SendLine("N1OTHER>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W>filtered out");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.transmitted().empty(); }, kWaitMs));
  EXPECT_EQ(engine.transmitted()[0].tnc2,
            "N0DIGI>APTQVD,WIDE2-2:}N0CALL-9>APRS,TCPIP,N0DIGI*:=4903.50N/07201.75W>moving");

  // RF to Internet: port 0 gates everything it hears, digipeating or not.
  engine.Hear(0, "N0CALL-7>APRS,WIDE2-2:>heard on RF");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, kWaitMs));
  EXPECT_EQ(received[0].trimmed(), QByteArray("N0CALL-7>APRS,TCPIP*:>heard on RF"));
  EXPECT_EQ(engine.transmitted().size(), 1u);

  kelvarin.terminate();
  ASSERT_TRUE(kelvarin.waitForFinished(5000));
  EXPECT_EQ(kelvarin.exitCode(), 0);
}

}  // namespace
}  // namespace kelvarin
