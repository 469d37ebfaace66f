// The gateway under the IGate rules, whole: `kelvarin --headless` (and, where
// time must pass, the station itself driven by its tick) between the engine
// simulator and kelvarin-sim's APRS-IS server, over loopback TCP.

#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "integration/HeadlessProgram.h"
#include "settings/IniSettingsStore.h"
#include "sim/AprsIsServer.h"
#include "sim/SimEngine.h"
#include "station/Station.h"
#include "support/Recorders.h"
#include "support/TestApp.h"

namespace kelvarin {
namespace {

constexpr int kWaitMs = 10000;
// No bytes are expected: long enough for a wrong one to arrive.
constexpr int kQuietMs = 500;

// The settings of a two-way gate under the rules: port 0 is N0GATE-10,
// gates everything it hears, and takes Internet packets; the filter passes
// N0 stations' vehicles.
QString Settings(quint16 enginePort, quint16 serverPort, const QString& passcode,
                 const QString& extra = {}) {
  return QStringLiteral(
             "[SETTINGS]\nComputerName=127.0.0.1\nPort=%1\n"
             "APRSERVER=127.0.0.1:%2\nAPRSRVCONNECTSTARTUP=1\n"
             "APRSRVLOGIN=N0GATE-10\nAPRSRVPASSWORD=%3\nIGATERULES=1\nIGFILTER=r/49/-72/50\n"
             "MYCALL0=N0GATE-10\nRF2I-0=2\nBTIME0=0\nPOSEVERY0=0\n"
             "I2RF_FILTER=1\nI2RF_FILTER-0=N0\nI2RF_VEHICLE=1\nI2RF_MSG=1\n"
             "I2RF_RPCOUNT=1\nI2RF_RP_0=1\nI2RF_VIAPATH=WIDE2-1\n")
             .arg(enginePort)
             .arg(serverPort)
             .arg(passcode) +
         extra;
}

bool WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(text.toLatin1()) == text.size();
}

const QByteArray kPasscode = QByteArray::number(sim::AprsPasscode("N0GATE"));

class IgateProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApp();
    engine.AddPort("Port1 simulated radio");
    ASSERT_TRUE(engine.Listen(0));
    ASSERT_TRUE(server.Listen(0));
    server.SetVerify(sim::AprsIsServer::Verify::ByPasscode);
    QObject::connect(&server, &sim::AprsIsServer::LoginReceived,
                     [this](const QByteArray& line) { logins.append(line); });
    QObject::connect(&server, &sim::AprsIsServer::LineReceived,
                     [this](const QByteArray& line) { received.append(line); });
    QObject::connect(&server, &sim::AprsIsServer::FilterReceived,
                     [this](const QByteArray& filter) { filters.append(filter); });
    settings = dir.filePath(QStringLiteral("kelvarin.conf"));
  }

  void StartProgram() {
    kelvarin.start(test::KelvarinBinary(),
                   {QStringLiteral("--headless"), QStringLiteral("--settings"), settings});
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.rawClientCount() == 1 && !logins.isEmpty(); },
                                kWaitMs));
  }
  bool WaitForOutput(const QString& text) {
    return QTest::qWaitFor(
        [&] {
          output += QString::fromUtf8(kelvarin.readAllStandardOutput());
          return output.contains(text);
        },
        kWaitMs);
  }
  // The counters of the running program (its SIGUSR2 report).
  test::CounterReport Report() {
    return test::RequestCounterReport(kelvarin.processId(), output, [&] {
      return QString::fromUtf8(kelvarin.readAllStandardOutput());
    });
  }
  // Every named counter has the values given (total first, then per port).
  void ExpectCounters(const test::CounterReport& report,
                      std::initializer_list<std::pair<const char*, QList<qint64>>> expected) {
    for (const auto& [name, values] : expected) {
      const auto it = report.find(QString::fromLatin1(name));
      ASSERT_NE(it, report.end()) << name;
      EXPECT_EQ(it->second, values) << name;
    }
  }
  void StopProgram() {
    kelvarin.terminate();
    ASSERT_TRUE(kelvarin.waitForFinished(5000));
    EXPECT_EQ(kelvarin.exitCode(), 0);
  }

  QTemporaryDir dir;
  QString settings;
  sim::SimEngine engine;
  sim::AprsIsServer server;
  QList<QByteArray> logins;
  QList<QByteArray> received;
  QList<QByteArray> filters;
  QProcess kelvarin;
  QString output;
};

TEST_F(IgateProgramTest, VerifiedGateSendsStandardLinesGatesMessagesAndFollowsFilterChanges) {
  // One other packet a minute per port: messages and courtesy positions
  // may use three.
  ASSERT_TRUE(WriteFile(settings, Settings(engine.serverPort(), server.serverPort(), kPasscode,
                                           QStringLiteral("IGTXLIMIT=1,20\n"))));
  StartProgram();
  EXPECT_EQ(logins[0],
            "user N0GATE-10 pass " + kPasscode + " vers Kelvarin 0.1 filter r/49/-72/50");
  ASSERT_TRUE(
      WaitForOutput(QStringLiteral("KELVARIN-SIM answered the login of N0GATE-10: verified")));

  // RF to Internet: the path as heard, qAR and the login; NOGATE and a
  // generic query stay off
  engine.Hear(0, "W1ABC-7>APRS,NOGATE:>not me");
  engine.Hear(0, "W1ABC-7>APRS:?APRS?");
  engine.Hear(0, "W1ABC-7>APRS,WIDE1-1,WIDE2-1:!4903.50N/07201.75W-x");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, kWaitMs));
  EXPECT_EQ(received, QList<QByteArray>{"W1ABC-7>APRS,WIDE1-1,WIDE2-1,qAR,N0GATE-10:"
                                        "!4903.50N/07201.75W-x"});

  // a message to W1ABC-7, heard on port 0 just now, goes to port 0
  server.SendLine("K1XYZ>APRS,TCPIP*,qAC,T2TEST::W1ABC-7  :hello{1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() == 1; }, kWaitMs));
  EXPECT_EQ(engine.transmitted()[0].tnc2,
            "N0GATE-10>APTQVD,WIDE2-1:}K1XYZ>APRS,TCPIP,N0GATE-10*::W1ABC-7  :hello{1");

  // one to a station never heard on RF does not
  server.SendLine("K1XYZ>APRS,TCPIP*,qAC,T2TEST::N9NONE   :anyone?{2");
  // the sender's next position is gated once as a courtesy, though K1 is in
  // no filter entry
  server.SendLine("K1XYZ>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W-courtesy");
  server.SendLine("K1XYZ>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W-second");
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() == 2; }, kWaitMs));
  QTest::qWait(kQuietMs);
  ASSERT_EQ(engine.transmitted().size(), 2u);
  EXPECT_EQ(engine.transmitted()[1].tnc2,
            "N0GATE-10>APTQVD,WIDE2-1:}K1XYZ>APRS,TCPIP,N0GATE-10*:=4903.50N/07201.75W-courtesy");

  // an N0 vehicle passes the filter, but the port has sent two packets this
  // minute and other packets may send one
  server.SendLine("N0CALL-9>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W>over the limit");
  ASSERT_TRUE(WaitForOutput(QStringLiteral("APRS-IS nogate rate_limited N0CALL-9>")));
  EXPECT_EQ(engine.transmitted().size(), 2u);

  // every decision is counted under its name, and every drop named in a
  // verdict line
  ExpectCounters(Report(), {
                               {"rf2i_gated", {1, 1}},
                               {"rf2i_nogate", {1, 1}},
                               {"rf2i_query", {1, 1}},
                               {"i2rf_gated", {2}},
                               {"i2rf_sent", {2, 2}},
                               {"i2rf_addressee_not_heard", {1}},
                               {"i2rf_not_in_filter", {1}},
                               {"i2rf_rate_limited", {1}},
                           });
  for (const char* verdict :
       {"Port1 nogate nogate W1ABC-7>APRS,NOGATE:>not me", "Port1 nogate query W1ABC-7>APRS:?APRS?",
        "APRS-IS nogate addressee_not_heard K1XYZ>APRS,TCPIP*,qAC,T2TEST::"
        "N9NONE   :anyone?{2",
        "APRS-IS gate gated K1XYZ>APRS,TCPIP*,qAC,T2TEST:=4903.50N/"
        "07201.75W-courtesy",
        "event aprs_verified APRS-IS server KELVARIN-SIM answered the login "
        "of N0GATE-10: verified"}) {
    EXPECT_TRUE(output.contains(QString::fromLatin1(verdict))) << verdict;
  }

  // a changed filter reaches the server on reload, on the same connection
  ASSERT_TRUE(WriteFile(settings, Settings(engine.serverPort(), server.serverPort(), kPasscode,
                                           QStringLiteral("IGTXLIMIT=1,20\n"))
                                      .replace("IGFILTER=r/49/-72/50", "IGFILTER=m/25")));
  ::kill(static_cast<pid_t>(kelvarin.processId()), SIGHUP);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !filters.isEmpty(); }, kWaitMs));
  EXPECT_EQ(filters, QList<QByteArray>{"m/25"});
  // unchanged, nothing more is sent
  ::kill(static_cast<pid_t>(kelvarin.processId()), SIGHUP);
  QTest::qWait(kQuietMs);
  EXPECT_EQ(filters.size(), 1);
  EXPECT_EQ(logins.size(), 1);
  StopProgram();
}

TEST_F(IgateProgramTest, UnverifiedGateSendsNothingToTheInternet) {
  ASSERT_TRUE(WriteFile(settings, Settings(engine.serverPort(), server.serverPort(), "12345",
                                           QStringLiteral("LATITUDE0=4903.50N\n"
                                                          "LONGITUDE0=07201.75W\n"))));
  StartProgram();
  ASSERT_TRUE(WaitForOutput(QStringLiteral("N0GATE-10: unverified; nothing is gated to APRS-IS")));
  engine.Hear(0, "W1ABC-7>APRS,WIDE1-1:!4903.50N/07201.75W-x");
  ASSERT_TRUE(WaitForOutput(
      QStringLiteral("Port1 nogate unverified W1ABC-7>APRS,WIDE1-1:!4903.50N/07201.75W-x")));
  EXPECT_TRUE(output.contains(QStringLiteral("event aprs_unverified APRS-IS server KELVARIN-SIM")));
  // the own position report (sent now on SIGUSR1) goes on the air, not up
  ::kill(static_cast<pid_t>(kelvarin.processId()), SIGUSR1);
  ASSERT_TRUE(
      WaitForOutput(QStringLiteral("Port1 nogate unverified N0GATE-10>APTQV,TCPIP*:=4903.50N")));
  ExpectCounters(Report(), {{"rf2i_unverified", {2, 2}}, {"rf2i_gated", {0, 0}}});
  QTest::qWait(kQuietMs);
  EXPECT_TRUE(received.isEmpty());
  StopProgram();
}

TEST_F(IgateProgramTest, NoCallLoginMakesNoConnection) {
  ASSERT_TRUE(WriteFile(settings, Settings(engine.serverPort(), server.serverPort(), kPasscode)
                                      .replace("APRSRVLOGIN=N0GATE-10", "APRSRVLOGIN=NOCALL")));
  kelvarin.start(test::KelvarinBinary(),
                 {QStringLiteral("--headless"), QStringLiteral("--settings"), settings});
  ASSERT_TRUE(WaitForOutput(QStringLiteral("not connecting to APRS-IS")));
  QTest::qWait(kQuietMs);
  EXPECT_EQ(server.clientCount(), 0);
  StopProgram();
}

// Rate limit and the 60-second duplicate table, with time passing through
// the station's tick (its timer is not started).
TEST_F(IgateProgramTest, RateLimitAndDuplicatesThroughTheTick) {
  ASSERT_TRUE(WriteFile(settings, Settings(engine.serverPort(), server.serverPort(), kPasscode,
                                           QStringLiteral("IGTXLIMIT=2,3\n"))));
  IniSettingsStore store(settings);
  test::RecordingMonitor monitor;
  test::FixedClock clock;
  Station station(store, monitor, clock, Station::ConnectFailurePolicy::RetryQuietly);
  station.ConnectEngine();
  station.ReloadSettings();
  station.ConnectAprsServer();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return engine.rawClientCount() == 1 && !station.aprsLink().verifiedLogin().empty(); },
      kWaitMs));
  EXPECT_TRUE(station.aprsIsVerified());
  EXPECT_EQ(station.aprsIsStatus().server, "KELVARIN-SIM");
  // The server's comment line every minute keeps the connection from
  // counting as silent.
  auto tick = [&](int minutes) {
    for (int minute = 0; minute < minutes; ++minute) {
      for (int i = 0; i < 60; ++i) station.Tick();
      server.SendComment();
      QTest::qWait(50);
    }
  };
  auto position = [](const char* comment) {
    return std::string("N0CALL-9>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W>") + comment;
  };

  server.SendLine(position("one"));
  server.SendLine(position("one"));  // duplicate within 60 s
  server.SendLine(position("two"));
  server.SendLine(position("three"));  // third in a minute: over the limit of 2
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() == 2; }, kWaitMs));
  QTest::qWait(kQuietMs);
  ASSERT_EQ(engine.transmitted().size(), 2u);
  EXPECT_TRUE(engine.transmitted()[1].tnc2.ends_with("W>two"));

  // a minute later: "three" was refused, so it is no duplicate; "one" has
  // left the duplicate table; 3 in 5 minutes is the limit
  tick(1);
  server.SendLine(position("three"));
  server.SendLine(position("one"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() == 3; }, kWaitMs));
  QTest::qWait(kQuietMs);
  ASSERT_EQ(engine.transmitted().size(), 3u);
  EXPECT_TRUE(engine.transmitted()[2].tnc2.ends_with("W>three"));

  tick(4);
  server.SendLine(position("one"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() == 4; }, kWaitMs));
  EXPECT_TRUE(engine.transmitted()[3].tnc2.ends_with("W>one"));

  const auto& refused = station.core().view().counters().i2rf;
  EXPECT_EQ(refused[static_cast<std::size_t>(I2rfReason::Duplicate)], 1u);
  EXPECT_EQ(refused[static_cast<std::size_t>(I2rfReason::RateLimited)], 2u);
}

// The station's own position goes to APRS-IS too, from the port whose call
// is the login, when its report is due; a port that only digipeats what it
// gates sends the path the frame was heard with.
TEST_F(IgateProgramTest, OwnPositionAndDigipeatedFramesAsHeard) {
  ASSERT_TRUE(WriteFile(
      settings, Settings(engine.serverPort(), server.serverPort(), kPasscode,
                         QStringLiteral("POSEVERY0=1\nLATITUDE0=4903.50N\nLONGITUDE0=07201.75W\n"
                                        "WIDEN0=1\n"))
                    .replace("RF2I-0=2", "RF2I-0=1")));
  IniSettingsStore store(settings);
  test::RecordingMonitor monitor;
  test::FixedClock clock;
  Station station(store, monitor, clock, Station::ConnectFailurePolicy::RetryQuietly);
  station.ConnectEngine();
  station.ReloadSettings();
  station.ConnectAprsServer();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return engine.rawClientCount() == 1 && !station.core().ports().empty() &&
               !station.aprsLink().verifiedLogin().empty();
      },
      kWaitMs));

  engine.Hear(0, "W1ABC-7>APRS,WIDE2-2:>via us");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, kWaitMs));
  EXPECT_EQ(received[0], "W1ABC-7>APRS,WIDE2-2,qAR,N0GATE-10:>via us");
  ASSERT_EQ(engine.transmitted().size(), 1u);
  EXPECT_EQ(engine.transmitted()[0].tnc2, "W1ABC-7>APRS,WIDE2-1:>via us");

  for (int i = 0; i < 60; ++i) station.Tick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, kWaitMs));
  EXPECT_TRUE(received[1].startsWith("N0GATE-10>APTQV,TCPIP*:=4903.50N"))
      << received[1].constData();
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.transmitted().size() == 2; }, kWaitMs));
  EXPECT_EQ(received[1].mid(received[1].indexOf(':') + 1).toStdString(),
            engine.transmitted()[1].tnc2.substr(engine.transmitted()[1].tnc2.find(':') + 1));
}

}  // namespace
}  // namespace kelvarin
