// How long a digipeated frame waits in Dire Wolf's transmit queue, with the
// station's call inserted ("New Widen_N": WIDENASTRACEN0=1) and without it
// (plain WIDEn-N). Dire Wolf sends a frame handed to it from its high-priority
// queue, at once, only when the first via is marked repeated; otherwise the
// frame waits for its slot like a beacon (PERSIST and SLOTTIME of the shipped
// direwolf.conf).
//
// Each run starts a real Dire Wolf with packaging/direwolf.conf (sound card
// and engine port replaced, as in the integration tests) and
// `kelvarin --headless` with packaging/kelvarin.conf, a call and a position
// filled in, no timed beacons; then hears a WIDE2-2 frame, one at a time, and
// times from the moment its audio goes into Dire Wolf to Dire Wolf's console
// line for the transmission ("[0H] ..." or "[0L] ...").
//
//   build/bench/direwolf_priority [frames per mode, default 10]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "integration/HeadlessProgram.h"
#include "integration/direwolf/DireWolf.h"

namespace {

using kelvarin::test::DireWolf;
using kelvarin::test::HeadlessProgram;

constexpr int kWaitMs = 20000;
// Past the transmission itself (TXDELAY, the frame at 1200 baud, TXTAIL), so
// the next frame finds the channel and the queue empty.
constexpr int kSettleMs = 1500;

struct Run {
  bool ownCallInserted;
  std::vector<double> waitsMs;
  QString queue;
};

bool SetSettings(const QString& file, const QStringList& assignments) {
  QStringList args = {QStringLiteral("--headless"), QStringLiteral("--settings"), file};
  for (const QString& a : assignments) args << QStringLiteral("--set") << a;
  QProcess set;
  set.start(kelvarin::test::KelvarinBinary(), args);
  return set.waitForFinished(kWaitMs) && set.exitCode() == 0;
}

bool Measure(Run& run, int frames) {
  DireWolf direwolf;
  if (!direwolf.Start()) {
    std::fprintf(stderr, "%s\n", qPrintable(direwolf.error()));
    return false;
  }
  QTemporaryDir dir;
  const QString settings = dir.filePath(QStringLiteral("kelvarin.conf"));
  const QString shipped =
      QFileInfo(DireWolf::ShippedConfigPath()).dir().filePath(QStringLiteral("kelvarin.conf"));
  if (!QFile::copy(shipped, settings) ||
      !SetSettings(
          settings,
          {QStringLiteral("Port=%1").arg(direwolf.agwPort()), QStringLiteral("MYCALL0=N0CALL-10"),
           QStringLiteral("LATITUDE0=4903.50N"), QStringLiteral("LONGITUDE0=07201.75W"),
           QStringLiteral("BTIME0=0"), QStringLiteral("POSEVERY0=0"),
           QStringLiteral("WIDENASTRACEN0=%1").arg(run.ownCallInserted ? 1 : 0)})) {
    std::fprintf(stderr, "cannot write the settings\n");
    return false;
  }
  HeadlessProgram kelvarin(settings, HeadlessProgram::Output::Drop);
  if (!direwolf.WaitForLog(QString::fromLatin1(DireWolf::kRawRequestSeen), kWaitMs)) {
    std::fprintf(stderr, "kelvarin did not connect\n");
    return false;
  }
  for (int i = 0; i < frames; ++i) {
    const QString text = QStringLiteral(">timing %1").arg(i);
    const QString sent = run.ownCallInserted
                             ? QStringLiteral("N0CALL-9>APRS,N0CALL-10*,WIDE2-1:") + text
                             : QStringLiteral("N0CALL-9>APRS,WIDE2-1:") + text;
    if (!direwolf.Hold({QStringLiteral("N0CALL-9>APRS,WIDE2-2:") + text})) return false;
    QElapsedTimer timer;
    timer.start();
    if (!direwolf.Feed()) return false;
    QString line;
    while (timer.elapsed() < kWaitMs) {
      const QString log = direwolf.log();
      const qsizetype at = log.indexOf(sent);
      if (at >= 4) {
        line = log.mid(at - 5, 4);  // "[0H]" or "[0L]"
        break;
      }
      QThread::msleep(2);
    }
    if (line.isEmpty()) {
      std::fprintf(stderr, "not transmitted: %s\n%s\n", qPrintable(sent),
                   qPrintable(direwolf.log()));
      return false;
    }
    run.waitsMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    run.queue = line;
    QThread::msleep(kSettleMs);
  }
  kelvarin.Terminate();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (const QString missing = DireWolf::MissingTools(); !missing.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(missing));
    return 1;
  }
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  Run runs[] = {{true, {}, {}}, {false, {}, {}}};
  for (Run& run : runs) {
    if (!Measure(run, frames)) return 1;
    std::vector<double> w = run.waitsMs;
    std::sort(w.begin(), w.end());
    const double mean = std::accumulate(w.begin(), w.end(), 0.0) / static_cast<double>(w.size());
    std::printf(
        "%-34s queue %s  frames %zu  heard-to-transmit ms: min %.0f median %.0f mean %.0f max "
        "%.0f\n",
        run.ownCallInserted ? "New Widen_N (own call inserted):" : "plain WIDEn-N (no insertion):",
        qPrintable(run.queue), w.size(), w.front(), w[w.size() / 2], mean, w.back());
  }
  return 0;
}
