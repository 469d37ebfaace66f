// The whole program as an operator runs it: `kelvarin --headless` as its own
// process, against the engine simulator inside this test and against a real
// Dire Wolf fed with generated audio.

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "integration/HeadlessProgram.h"
#include "integration/direwolf/DireWolf.h"
#include "sim/SimEngine.h"
#include "support/TestApp.h"

namespace kelvarin {
namespace {

constexpr int kWaitMs = 10000;

using test::HeadlessProgram;

TEST(HeadlessProgramTest, DigipeatsThroughTheSimulatorAndStopsOnSigterm) {
  test::TestApp();
  sim::SimEngine engine;
  engine.AddPort("Port1 simulated radio");
  ASSERT_TRUE(engine.Listen(0));
  QTemporaryDir dir;
  HeadlessProgram kelvarin(test::WriteDigipeaterSettings(dir, engine.serverPort()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.rawClientCount() == 1; }, kWaitMs));

  engine.Hear(0, "N0CALL-9>APRS,WIDE2-2:>hello");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.transmitted().empty(); }, kWaitMs));
  EXPECT_EQ(engine.transmitted()[0].tnc2, "N0CALL-9>APRS,WIDE2-1:>hello");
  // Standard output shows the heard frame and the station's own line, tagged
  // with the monitor and the pane.
  EXPECT_TRUE(
      kelvarin.WaitForOutput(QStringLiteral("[All sent]  1:Fm N0CALL-9 To APRS Via WIDE2-1")));
  EXPECT_TRUE(kelvarin.WaitForOutput(QStringLiteral("[Port1 simulated radio heard]")));

  qint64 elapsed = 0;
  EXPECT_EQ(kelvarin.Terminate(&elapsed), 0);
  EXPECT_LT(elapsed, 5000);
}

TEST(HeadlessProgramTest, RetriesQuietlyWhileTheEngineIsAway) {
  test::TestApp();
  QTemporaryDir dir;
  sim::SimEngine probe;
  ASSERT_TRUE(probe.Listen(0));
  const quint16 port = probe.serverPort();
  probe.Close();  // nothing listens there now
  HeadlessProgram kelvarin(test::WriteDigipeaterSettings(dir, port));
  QString errors;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        errors += QString::fromLocal8Bit(kelvarin.process().readAllStandardError());
        return errors.contains(QStringLiteral("Failed to connect to TQV Packet Engine"));
      },
      kWaitMs));
  EXPECT_EQ(kelvarin.process().state(), QProcess::Running);
  // Headless writes no defaults into its settings file.
  QFile file(dir.filePath(QStringLiteral("kelvarin.conf")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains("MAXHOPS"));
  qint64 elapsed = 0;
  EXPECT_EQ(kelvarin.Terminate(&elapsed), 0);
}

// The status server says in the event log where it listens, warns when the
// page is open beyond this machine, and names the reason when it cannot listen.
TEST(HeadlessProgramTest, StatusServerReportsInTheEventLog) {
  test::TestApp();
  sim::SimEngine engine;
  engine.AddPort("Port1 simulated radio");
  ASSERT_TRUE(engine.Listen(0));
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
  QTcpServer probe;  // a port free a moment ago
  ASSERT_TRUE(probe.listen(QHostAddress::Any));
  const quint16 freePort = probe.serverPort();
  probe.close();
  struct Case {
    QString extra;
    QString expected;
    bool exposed;
  };
  const Case cases[] = {
      {QStringLiteral("HTTPPORT=%1\nHTTPBIND=0.0.0.0\n").arg(freePort), QStringLiteral("\tevent http_listening "),
       true},
      {QStringLiteral("HTTPPORT=%1\n").arg(taken.serverPort()),
       QStringLiteral("\tevent http_failed status server not started on 127.0.0.1 port %1")
           .arg(taken.serverPort()),
       false},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    HeadlessProgram kelvarin(test::WriteDigipeaterSettings(dir, engine.serverPort(), c.extra));
    EXPECT_TRUE(kelvarin.WaitForOutput(c.expected)) << c.extra.toStdString();
    EXPECT_EQ(kelvarin.WaitForOutput(QStringLiteral("\tevent http_exposed "), c.exposed ? 10000 : 0),
              c.exposed)
        << c.extra.toStdString();
    EXPECT_TRUE(kelvarin.running());
    EXPECT_EQ(kelvarin.Terminate(), 0);
  }
}

TEST(HeadlessProgramTest, DigipeatsAFrameHeardByARealDireWolf) {
  test::TestApp();
  if (const QString missing = test::DireWolf::MissingTools(); !missing.isEmpty())
    GTEST_SKIP() << missing.toStdString();
  test::DireWolf direwolf;
  ASSERT_TRUE(direwolf.Start({QStringLiteral("N0CALL-9>APRS,WIDE2-2:>hello from RF")}))
      << direwolf.error().toStdString();
  QTemporaryDir dir;
  HeadlessProgram kelvarin(test::WriteDigipeaterSettings(dir, direwolf.agwPort()));
  ASSERT_TRUE(direwolf.WaitForLog(QString::fromLatin1(test::DireWolf::kRawRequestSeen), 20000))
      << direwolf.log().toStdString();
  ASSERT_TRUE(direwolf.Feed()) << direwolf.error().toStdString();
  // Dire Wolf's own console line for what it transmitted: the rewritten path.
  EXPECT_TRUE(direwolf.WaitForLog(QStringLiteral("N0CALL-9>APRS,WIDE2-1:>hello from RF"), 20000))
      << direwolf.log().toStdString();
  EXPECT_TRUE(kelvarin.WaitForOutput(QStringLiteral("Via WIDE2-1")));
  qint64 elapsed = 0;
  EXPECT_EQ(kelvarin.Terminate(&elapsed), 0);
}

// A direct-only fill-in port: WIDE1-1 from a station Dire Wolf hears
// directly goes out again, WIDE1-1 from a frame that already passed another
// digipeater does not. The second frame is heard first, so by the time the
// first one is on the air the second would have been too.
TEST(HeadlessProgramTest, DirectOnlyPortFillsInOnlyForStationsHeardDirectly) {
  test::TestApp();
  if (const QString missing = test::DireWolf::MissingTools(); !missing.isEmpty())
    GTEST_SKIP() << missing.toStdString();
  test::DireWolf direwolf;
  ASSERT_TRUE(direwolf.Start({QStringLiteral("W1FAR>APRS,OTHER*,WIDE1-1:>through a digi"),
                              QStringLiteral("W1NEAR>APRS,WIDE1-1,WIDE2-1:>heard directly")}))
      << direwolf.error().toStdString();
  QTemporaryDir dir;
  HeadlessProgram kelvarin(test::WriteDigipeaterSettings(
      dir, direwolf.agwPort(), QStringLiteral("WIDENASTRACEN0=1\nDIRECTONLY0=1\n")));
  ASSERT_TRUE(direwolf.WaitForLog(QString::fromLatin1(test::DireWolf::kRawRequestSeen), 20000))
      << direwolf.log().toStdString();
  ASSERT_TRUE(direwolf.Feed()) << direwolf.error().toStdString();

  // Dire Wolf shows a path with the star after the last used via.
  EXPECT_TRUE(direwolf.WaitForLog(
      QStringLiteral("W1NEAR>APRS,N0CALL-10,WIDE1*,WIDE2-1:>heard directly"), 20000))
      << direwolf.log().toStdString();
  EXPECT_TRUE(kelvarin.WaitForOutput(QStringLiteral("Fm W1NEAR To APRS Via N0CALL-10*")));
  // Dire Wolf tags what it transmits [0H] (a digipeated frame) or [0L].
  EXPECT_FALSE(direwolf.log().contains(QRegularExpression(QStringLiteral("\\[0[HL]\\] W1FAR"))))
      << direwolf.log().toStdString();
  EXPECT_FALSE(kelvarin.WaitForOutput(QStringLiteral("sent]  1:Fm W1FAR"), 500));
  qint64 elapsed = 0;
  EXPECT_EQ(kelvarin.Terminate(&elapsed), 0);
}

}  // namespace
}  // namespace kelvarin
