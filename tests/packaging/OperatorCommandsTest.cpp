// The built `kelvarin` as an operator or a service manager runs it: settings
// written and read on the command line, and a headless station against
// `kelvarin-sim` that reads its settings again on SIGHUP and beacons on
// SIGUSR1. The waits are for output of the other processes, with a limit.

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <string>

namespace kelvarin {
namespace {

constexpr int kWaitMs = 10000;

QString Bin(const char* name) {
  return QString::fromLocal8Bit(qgetenv("KELVARIN_BIN")) + QLatin1Char('/') +
         QString::fromLatin1(name);
}

struct Result {
  int exitCode = -1;
  std::string out;
  std::string err;
};

Result RunKelvarin(const QStringList& args, const char* program = "kelvarin",
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(Bin(program), args);
  Result result;
  if (!process.waitForFinished(kWaitMs)) return result;
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

bool WaitFor(const std::function<bool()>& done) {
  QDeadlineTimer deadline(kWaitMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(20);
  }
  return true;
}

std::string FileText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

class OperatorCommandsTest : public ::testing::Test {
 protected:
  QString Conf() const { return dir_.filePath(QStringLiteral("kelvarin.conf")); }
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  Result Settings(const QStringList& args) {
    return RunKelvarin(
        QStringList{QStringLiteral("--headless"), QStringLiteral("--settings"), Conf()} + args);
  }

  // The simulator with one radio port, hearing `script`, its transmit record
  // in sim.log; the station's settings point at it.
  void StartSimulator(const std::string& script) {
    QFile file(Path("station.script"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script.data(), static_cast<qint64>(script.size()));
    file.close();
    sim_ = std::make_unique<QProcess>();
    sim_->start(Bin("kelvarin-sim"),
                {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--ports"),
                 QStringLiteral("1"), QStringLiteral("--script"), Path("station.script"),
                 QStringLiteral("--log"), Path("sim.log")});
    ASSERT_TRUE(sim_->waitForStarted(kWaitMs));
    ASSERT_TRUE(sim_->waitForReadyRead(kWaitMs));
    const QString first = QString::fromLocal8Bit(sim_->readLine());
    const int colon = first.lastIndexOf(QLatin1Char(':'));
    const QString port = first.mid(colon + 1).section(QLatin1Char(' '), 0, 0);
    ASSERT_GT(port.toInt(), 0) << first.toStdString();
    ASSERT_EQ(Settings({QStringLiteral("--set"), QStringLiteral("ComputerName=127.0.0.1"),
                        QStringLiteral("--set"), QStringLiteral("Port=") + port})
                  .exitCode,
              0);
  }

  // `kelvarin --headless` by default; the daemon as its service unit starts it.
  void StartStation(const char* program = "kelvarin",
                    const QStringList& mode = {QStringLiteral("--headless")}) {
    station_ = std::make_unique<QProcess>();
    station_->setStandardOutputFile(Path("station.out"));
    station_->setStandardErrorFile(Path("station.err"));
    station_->start(Bin(program), mode + QStringList{QStringLiteral("--settings"), Conf()});
    ASSERT_TRUE(station_->waitForStarted(kWaitMs));
  }

  void Signal(int signalNumber) { ::kill(static_cast<pid_t>(station_->processId()), signalNumber); }

  std::string SimLog() const { return FileText(Path("sim.log")); }
  std::string StationOut() const { return FileText(Path("station.out")); }

  static std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
      ++n;
    }
    return n;
  }

  void TearDown() override {
    if (station_ && station_->state() != QProcess::NotRunning) {
      Signal(SIGTERM);
      EXPECT_TRUE(station_->waitForFinished(5000)) << "no stop within 5 s of SIGTERM";
      EXPECT_EQ(station_->exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(station_->exitCode(), 0) << FileText(Path("station.err"));
    }
    if (sim_) {
      sim_->terminate();
      sim_->waitForFinished(kWaitMs);
    }
  }

  QTemporaryDir dir_;
  std::unique_ptr<QProcess> sim_;
  std::unique_ptr<QProcess> station_;
};

TEST_F(OperatorCommandsTest, SetWritesKeysThatGetShowsAndUnknownKeysExitWithTwo) {
  Result set = Settings({QStringLiteral("--set"), QStringLiteral("MYCALL0=N0CALL-10"),
                         QStringLiteral("--set"), QStringLiteral("BTEXT0=Digi, gateway")});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  EXPECT_NE(FileText(Conf()).find("MYCALL0=N0CALL-10"), std::string::npos);

  Result get = Settings({QStringLiteral("--get"), QStringLiteral("BTEXT0"), QStringLiteral("--get"),
                         QStringLiteral("DUPETIME0")});
  ASSERT_EQ(get.exitCode, 0) << get.err;
  EXPECT_EQ(get.out.rfind("BTEXT0=Digi, gateway\n", 0), 0u) << get.out;
  EXPECT_NE(get.out.find("DUPETIME0=20\n# default"), std::string::npos) << get.out;

  const std::string before = FileText(Conf());
  for (const char* option : {"--set", "--get"}) {
    SCOPED_TRACE(option);
    Result refused = Settings({QString::fromLatin1(option), QStringLiteral("FROBNICATE0=1")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("FROBNICATE0"), std::string::npos) << refused.err;
  }
  EXPECT_EQ(FileText(Conf()), before);
}

// WIDEn-N is off at start, so nothing is digipeated; after --set and SIGHUP
// the station follows the new setting without a restart. The frames differ,
// so none of them is a duplicate of one heard before.
TEST_F(OperatorCommandsTest, SighupMakesTheRunningStationReadItsPortSettingsAgain) {
  std::string script;
  for (int i = 1; i <= 40; ++i) {
    script += "at " + std::to_string(i * 0.25) + " port 0 N0CALL-9>APRS,WIDE2-2:>hello " +
              std::to_string(i) + "\n";
  }
  StartSimulator(script);
  ASSERT_EQ(Settings({QStringLiteral("--set"), QStringLiteral("MYCALL0=N0CALL-10"),
                      QStringLiteral("--set"), QStringLiteral("RELAY0=0")})
                .exitCode,
            0);
  StartStation();
  // Each frame heard is shown twice ("All" and the port's monitor): a second
  // frame shown means the first was handled and left alone.
  ASSERT_TRUE(WaitFor([&] { return Count(StationOut(), ">hello ") >= 4; })) << StationOut();
  EXPECT_EQ(SimLog().find("TX "), std::string::npos) << SimLog();

  ASSERT_EQ(Settings({QStringLiteral("--set"), QStringLiteral("WIDEN0=1")}).exitCode, 0);
  Signal(SIGHUP);
  ASSERT_TRUE(WaitFor([&] {
    return SimLog().find("TX port 0 N0CALL-9>APRS,WIDE2-1:>hello ") != std::string::npos;
  })) << SimLog();
  EXPECT_EQ(station_->state(), QProcess::Running);
}

// Timed beacons are off, so a beacon on the air came from SIGUSR1. The
// simulator's script starts when the station asks for raw frames, so the
// "ready" frame on the station's output says it has its ports.
// Disabled until the beacon subsystem lands: the station's SendBeaconsNow is
// still empty; the signal is wired and must not end the program.
TEST_F(OperatorCommandsTest, Sigusr1SendsTheBeaconsNow) {
  StartSimulator("at 0 port 0 N0CALL-9>APRS:>ready\n");
  ASSERT_EQ(Settings({QStringLiteral("--set"), QStringLiteral("MYCALL0=N0CALL-10"),
                      QStringLiteral("--set"), QStringLiteral("BTIME0=0"), QStringLiteral("--set"),
                      QStringLiteral("POSEVERY0=0"), QStringLiteral("--set"),
                      QStringLiteral("BTEXT0=beacon on request")})
                .exitCode,
            0);
  StartStation();
  ASSERT_TRUE(WaitFor([&] { return StationOut().find("ready") != std::string::npos; }))
      << StationOut();
  Signal(SIGUSR1);
  ASSERT_TRUE(WaitFor([&] {
    return SimLog().find("TX port 0 N0CALL-10>APTQV:>beacon on request") != std::string::npos;
  })) << SimLog();
  EXPECT_EQ(station_->state(), QProcess::Running);
}

// kelvarind takes the same options as `kelvarin --headless`, with or without
// --headless itself, and runs the same station: it digipeats, and SIGTERM
// ends it with status 0 (TearDown).
TEST_F(OperatorCommandsTest, DaemonRunsTheSameStationWithTheSameOptions) {
  StartSimulator("at 0.5 port 0 N0CALL-9>APRS,WIDE2-2:>via the daemon\n");
  Result set = RunKelvarin(
      {QStringLiteral("--settings"), Conf(), QStringLiteral("--set"),
       QStringLiteral("MYCALL0=N0CALL-10"), QStringLiteral("--set"), QStringLiteral("WIDEN0=1")},
      "kelvarind");
  ASSERT_EQ(set.exitCode, 0) << set.err;
  Result get = RunKelvarin({QStringLiteral("--headless"), QStringLiteral("--settings"), Conf(),
                            QStringLiteral("--get"), QStringLiteral("WIDEN0")},
                           "kelvarind");
  ASSERT_EQ(get.exitCode, 0) << get.err;
  EXPECT_EQ(get.out.rfind("WIDEN0=1\n", 0), 0u) << get.out;
  Result wrong = RunKelvarin({QStringLiteral("--frobnicate")}, "kelvarind");
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_EQ(wrong.err.rfind("kelvarind: unknown option: --frobnicate\nUsage: kelvarind", 0), 0u)
      << wrong.err;

  StartStation("kelvarind", {});
  ASSERT_TRUE(WaitFor([&] {
    return SimLog().find("TX port 0 N0CALL-9>APRS,WIDE2-1:>via the daemon") != std::string::npos;
  })) << SimLog()
      << FileText(Path("station.err"));
  EXPECT_NE(StationOut().find(">via the daemon"), std::string::npos) << StationOut();
}

// Without a display and without a platform chosen, Qt would abort the
// desktop program with a core dump; it says what to run instead and ends.
TEST_F(OperatorCommandsTest, DesktopWithoutADisplaySaysSoAndExitsWithOne) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    env.remove(QString::fromLatin1(name));
  }
  Result run = RunKelvarin({QStringLiteral("--settings"), Conf()}, "kelvarin", env);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "kelvarin: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
            "kelvarind or kelvarin --headless runs the station without windows\n");
  EXPECT_FALSE(QFile::exists(Conf()));
}

}  // namespace
}  // namespace kelvarin
