#pragma once

// `kelvarin --headless` as its own process, for the whole-program tests: the
// settings file it reads, its output, signals and its orderly shutdown.

#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "support/TestApp.h"

namespace kelvarin::test {

// A settings file in `dir`: a WIDEn-N digipeater called N0CALL-10 on port 0,
// talking to the engine on `enginePort`, with no timed beacons; `extra`
// lines are added to the [SETTINGS] group.
inline QString WriteDigipeaterSettings(const QTemporaryDir& dir, quint16 enginePort,
                                       const QString& extra = {}) {
  const QString path = dir.filePath(QStringLiteral("kelvarin.conf"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return path;
  file.write(QStringLiteral("[SETTINGS]\nComputerName=localhost\nPort=%1\n"
                            "MYCALL0=N0CALL-10\nWIDEN0=1\nBTIME0=0\nPOSEVERY0=0\n")
                 .arg(enginePort)
                 .toLatin1());
  file.write(extra.toLatin1());
  return path;
}

// The counter rows of a SIGUSR2 report ("  name total port1 port2 ..."):
// the values of each row by its name, total first.
using CounterReport = std::map<QString, QList<qint64>>;
inline CounterReport ParseCounterReport(const QString& report) {
  static const QRegularExpression row(QStringLiteral("^  ([a-z_0-9]+)((?: \\d+)+)$"),
                                      QRegularExpression::MultilineOption);
  CounterReport counters;
  for (auto it = row.globalMatch(report); it.hasNext();) {
    const auto m = it.next();
    QList<qint64> values;
    for (const QString& v : m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts))
      values.append(v.toLongLong());
    counters[m.captured(1)] = values;
  }
  return counters;
}

// Asks the running program for its report (SIGUSR2) and reads the counters
// from it; `output` is what the program has written so far, read on by
// `readMore` until the report ends. Empty when no report came.
template <typename ReadMore>
CounterReport RequestCounterReport(qint64 pid, QString& output, ReadMore readMore) {
  const qsizetype from = output.size();
  ::kill(static_cast<pid_t>(pid), SIGUSR2);
  const QString end = QStringLiteral("end of report");
  if (!QTest::qWaitFor(
          [&] {
            output += readMore();
            return output.indexOf(end, from) >= 0;
          },
          10000)) {
    return {};
  }
  return ParseCounterReport(output.mid(from, output.indexOf(end, from) - from));
}

class HeadlessProgram {
 public:
  enum class Output { Keep, Drop };

  // `program` may be kelvarind, which takes the same options.
  explicit HeadlessProgram(const QString& settings, Output output = Output::Keep,
                           const QString& program = KelvarinBinary()) {
    process_.setProgram(program);
    process_.setArguments({QStringLiteral("--headless"), QStringLiteral("--settings"), settings});
    if (output == Output::Drop) process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start();
  }
  ~HeadlessProgram() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }

  bool WaitForOutput(const QString& text, int timeoutMs = 10000) {
    return QTest::qWaitFor(
        [&] {
          out_ += QString::fromUtf8(process_.readAllStandardOutput());
          return out_.contains(text);
        },
        timeoutMs);
  }
  void Signal(int signo) { ::kill(static_cast<pid_t>(process_.processId()), signo); }
  bool running() const { return process_.state() == QProcess::Running; }
  // SIGTERM, the orderly shutdown: its exit code, or -1 when it did not end
  // so within 5 seconds.
  int Terminate(qint64* elapsedMs = nullptr) {
    QElapsedTimer timer;
    timer.start();
    Signal(SIGTERM);
    if (!process_.waitForFinished(5000) || process_.exitStatus() != QProcess::NormalExit) return -1;
    if (elapsedMs) *elapsedMs = timer.elapsed();
    return process_.exitCode();
  }
  // Everything read from standard output so far.
  const QString& output() const { return out_; }
  QString errors() { return QString::fromLocal8Bit(process_.readAllStandardError()); }
  QProcess& process() { return process_; }

 private:
  QProcess process_;
  QString out_;
};

}  // namespace kelvarin::test
