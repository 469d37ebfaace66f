// The operator's view end to end: `kelvarin --headless --verdicts-only`
// between the engine simulator and a small APRS-IS server, fed known
// traffic. The counters printed on SIGUSR2 before and after must differ by
// exactly what the traffic explains, and every frame or line the station
// did not pass on must give one verdict line naming why.

#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "integration/HeadlessProgram.h"
#include "sim/AprsIsServer.h"
#include "sim/SimEngine.h"
#include "support/TestApp.h"

namespace kelvarin {
namespace {

// Each wait on the program, the engine simulator or the server gives up after this many
// milliseconds, so a missing line fails the test instead of hanging it.
constexpr int kWaitMs = 10000;

using Counters = test::CounterReport;

// Runs `kelvarin --headless --verdicts-only` and keeps everything it writes to standard output in
// one string, so WaitFor, Report and CountLines all look at the same accumulated text.
class RunningStation {
 public:
  explicit RunningStation(const QString& settings) {
    process_.start(test::KelvarinBinary(),
                   {QStringLiteral("--headless"), QStringLiteral("--verdicts-only"),
                    QStringLiteral("--settings"), settings});
  }
  ~RunningStation() {
    // Kills the program whatever state it is in and waits for it, so no process outlives the test
    // even when an assertion returned early.
    process_.kill();
    process_.waitForFinished();
  }
  bool WaitFor(const QString& text) {
    // Each poll appends whatever output is available before searching, and the search covers all
    // of out_, so text that arrived during an earlier wait is found at once.
    return QTest::qWaitFor(
        [&] {
          out_ += QString::fromUtf8(process_.readAllStandardOutput());
          return out_.contains(text);
        },
        kWaitMs);
  }
  void Signal(int signo) { ::kill(static_cast<pid_t>(process_.processId()), signo); }
  // Asks for the counters and reads the report that answers.
  Counters Report() {
    // The report is read into out_, the same string the other methods use; RequestCounterReport
    // parses only what was added after the signal, so older reports in out_ never mix in.
    return test::RequestCounterReport(process_.processId(), out_, [&] {
      return QString::fromUtf8(process_.readAllStandardOutput());
    });
  }
  // Verdict lines (without their time) that contain `piece`.
  int CountLines(const QString& piece) const {
    // A line counts only when it has a tab and the text after its first tab starts with `piece`:
    // "T\tPort1 drop duplicate N0ABC..." counts for "Port1 drop ", while report rows, which have
    // no tab, never do.
    int n = 0;
    for (const QString& line : out_.split(QLatin1Char('\n'))) {
      const qsizetype tab = line.indexOf(QLatin1Char('\t'));
      if (tab >= 0 && line.mid(tab + 1).startsWith(piece)) ++n;
    }
    return n;
  }
  const QString& out() const { return out_; }

 private:
  QProcess process_;
  QString out_;
};

struct Change {
  const char* counter;
  // Holds the change one counter must show between the two reports, given as increases rather than
  // as totals.
  QList<qint64> delta;  // total, Port1, Port2 (a station counter: total only)
};

TEST(OperatorViewProgramTest, EachCounterMovesByWhatTheTrafficExplainsAndEachDropIsNamed) {
  test::TestApp();
  sim::SimEngine engine;
  engine.AddPort("Port1 simulated radio");
  engine.AddPort("Port2 simulated radio");
  ASSERT_TRUE(engine.Listen(0));
  sim::AprsIsServer server;
  ASSERT_TRUE(server.Listen(0));
  bool loggedIn = false;
  // Together with the engine's client count this shows both connections are up before the first
  // report is taken.
  QObject::connect(&server, &sim::AprsIsServer::LoginReceived, [&] { loggedIn = true; });

  // Port 1 digipeats WIDEn-N and gates every frame it hears; port 2's
  // digipeater is off. Port 1's beacon names a via too long to send.
  QTemporaryDir dir;
  const QString settings = dir.filePath(QStringLiteral("kelvarin.conf"));
  QFile file(settings);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QStringLiteral("[SETTINGS]\nComputerName=127.0.0.1\nPort=%1\n"
                            "APRSERVER=127.0.0.1:%2\nAPRSRVCONNECTSTARTUP=1\n"
                            "APRSRVLOGIN=N0CALL-10\nAPRSRVPASSWORD=12345\n"
                            "MYCALL0=N0CALL-10\nWIDEN0=1\nRF2I-0=2\nBTIME0=0\nPOSEVERY0=0\n"
                            "VIAPATH0=WIDE2-2,TOOLONGCALL\n"
                            "MYCALL1=N0CALL-10\nENABLEDIGI1=0\nBTIME1=0\nPOSEVERY1=0\n"
                            "LATITUDE0=4903.50N\nLONGITUDE0=07201.75W\n"
                            "LATITUDE1=4903.50N\nLONGITUDE1=07201.75W\n"
                            "I2RF_FILTER=1\nI2RF_FILTER-0=N0CALL-9\nI2RF_VEHICLE=1\n"
                            "I2RF_RPCOUNT=2\nI2RF_RP_0=1\n")
                 .arg(engine.serverPort())
                 .arg(server.serverPort())
                 .toLatin1());
  file.close();

  RunningStation station(settings);
  // Waiting for the engine's port list first means the per-port counter columns exist in the first
  // report.
  ASSERT_TRUE(station.WaitFor(QStringLiteral("event engine_ports")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.rawClientCount() == 1 && loggedIn; }, kWaitMs));
  // Times how long the test runs after the login, to judge whether the server's periodic comment
  // line could have been counted as well.
  QElapsedTimer sinceLogin;
  sinceLogin.start();
  // Taken before any traffic, so every difference from the later report comes from the frames and
  // lines sent below.
  const Counters before = station.Report();
  ASSERT_FALSE(before.empty()) << station.out().toStdString();

  engine.Hear(0, "N0ABC>APRS,WIDE2-2:>one");
  engine.Hear(0, "N0ABC>APRS,WIDE2-2:>one");
  engine.Hear(0, "N0CALL-10>APRS,WIDE2-2:>own");
  engine.Hear(0, "N0ABC>APRS,N0DIGI*,WIDE2*:>used up");
  engine.Hear(0, "N0ABC>APRS,WIDE3-3:>three hops");
  engine.Hear(0, "N0ABC>APRS,FOO:>no rule");
  engine.Hear(1, "N0XYZ>APRS,WIDE2-2:>digi off here");
  server.SendLine("N0CALL-9>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W>moving");
  server.SendLine("N1OTHER>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W>filtered");
  server.SendLine("N0CALL-9>APRS:short");
  server.SendLine("# logresp N0CALL-10 verified, server T2SIM");
  // The logresp line was sent last on the server connection, so its event shows the server lines
  // sent before it have already arrived.
  ASSERT_TRUE(station.WaitFor(QStringLiteral("event aprs_logresp")));
  // SIGUSR1 sends beacons and positions now: Port1's beacon names TOOLONGCALL and is refused,
  // Port2's goes out, and each port sends one position, giving position_sent {2, 1, 1}.
  station.Signal(SIGUSR1);
  ASSERT_TRUE(station.WaitFor(QStringLiteral("event beacons_sent")));
  const Counters after = station.Report();
  ASSERT_FALSE(after.empty());

  // Only the counters listed here may move; for example heard is {7, 6, 1} because six frames were
  // heard on Port1 and one on Port2.
  const Change kChanges[] = {
      {"heard", {7, 6, 1}},
      {"digipeated", {2, 2, 0}},
      {"digipeated_widen", {1, 1, 0}},
      {"digipeated_hop_trap", {1, 1, 0}},
      {"drop_duplicate", {1, 1, 0}},
      {"drop_own_call", {1, 1, 0}},
      {"drop_no_unused_via", {1, 1, 0}},
      {"drop_no_rule", {1, 1, 0}},
      {"drop_digi_off", {1, 0, 1}},
      {"rf2i_gated", {6, 6, 0}},
      {"rf2i_gate_off", {1, 0, 1}},
      {"i2rf_sent", {1, 1, 0}},
      {"beacon_refused", {1, 1, 0}},
      {"beacon_sent", {1, 0, 1}},
      {"position_sent", {2, 1, 1}},
      {"server_usable", {2}},
      {"server_too_short", {1}},
      {"server_comment", {1}},
      {"i2rf_gated", {1}},
      {"i2rf_not_in_filter", {1}},
      {"engine_unit_refused", {1}},
  };
  std::map<QString, QList<qint64>> expected;
  for (const Change& c : kChanges) expected[QString::fromLatin1(c.counter)] = c.delta;
  // The server's keep-alive comment comes every 20 seconds.
  const bool keepAliveMayHaveCome = sinceLogin.elapsed() > 19000;
  for (const auto& [name, values] : after) {
    // uptime_seconds grows with wall time and so has no expected change.
    if (name == QStringLiteral("uptime_seconds")) continue;
    if (name == QStringLiteral("server_comment") && keepAliveMayHaveCome) continue;
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(before.count(name));
    const QList<qint64>& old = before.at(name);
    ASSERT_EQ(old.size(), values.size());
    QList<qint64> delta;
    for (qsizetype i = 0; i < values.size(); ++i) delta.append(values[i] - old[i]);
    // A counter not listed must not change: its expected list is zeros of the same length, {0} for
    // a station counter and {0, 0, 0} for a port counter.
    QList<qint64> want = expected.count(name) ? expected[name] : QList<qint64>(values.size(), 0);
    EXPECT_EQ(delta, want);
  }

  // One verdict line for each frame or line not passed on, naming why.
  const struct {
    const char* line;
  } kVerdicts[] = {
      {"Port1 digi widen N0ABC>APRS,WIDE2-1:>one"},
      {"Port1 drop duplicate N0ABC>APRS,WIDE2-2:>one"},
      {"Port1 drop own_call N0CALL-10>APRS,WIDE2-2:>own"},
      {"Port1 drop no_unused_via N0ABC>APRS,N0DIGI*,WIDE2*:>used up"},
      {"Port1 trap hop_trap N0ABC>APRS,N0CALL-10*,QRT*:>three hops"},
      {"Port1 drop no_rule N0ABC>APRS,FOO:>no rule"},
      {"Port2 drop digi_off N0XYZ>APRS,WIDE2-2:>digi off here"},
      {"Port1 gate gated N0ABC>APRS,FOO:>no rule"},
      {"APRS-IS gate gated N0CALL-9>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W>moving"},
      {"APRS-IS nogate not_in_filter N1OTHER>APRS,TCPIP*,qAC,T2TEST:"},
      {"APRS-IS drop too_short N0CALL-9>APRS:short"},
      {"Port1 beacon refused N0CALL-10>APTQV,WIDE2-2,TOOLONGCALL:>"},
      {"Port2 beacon sent N0CALL-10>APTQV:>"},
      {"Port1 position sent N0CALL-10>APTQV:=4903.50N/07201.75W"},
  };
  for (const auto& v : kVerdicts) {
    EXPECT_EQ(station.CountLines(QString::fromLatin1(v.line)), 1) << v.line;
  }
  // These totals add up the drop verdicts listed above (duplicate, own_call, no_unused_via and
  // no_rule on Port1, digi_off on Port2), so no further drop line may appear on either port.
  EXPECT_EQ(station.CountLines(QStringLiteral("Port1 drop ")), 4);
  EXPECT_EQ(station.CountLines(QStringLiteral("Port2 drop ")), 1);
  EXPECT_TRUE(station.out().contains(
      QStringLiteral("event aprs_logresp server answered the login: verified as N0CALL-10, "
                     "server T2SIM")));
}

}  // namespace
}  // namespace kelvarin
