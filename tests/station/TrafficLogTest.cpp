// The traffic log's file against real trouble: its directory taken away and
// given back, the file removed under it, and a writer stuck on a file that
// takes nothing (a FIFO nobody reads) while the station goes on.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "station/OperatorView.h"
#include "station/TrafficLogSink.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

// This bounds every wait for the background writer, so a stuck writer fails the test instead of
// hanging it.
constexpr std::chrono::milliseconds kWait{5000};

// The events the view passes on, as "name text".
class EventRecorder : public OperatorSink {
 public:
  void OnVerdict(const Verdict&) override {}
  // The name and text are stored joined by a space, so a prefix can match just the name or the
  // name and the start of the text.
  void OnEvent(const StationEvent& event) override {
    events.push_back(std::string(event.name) + " " + std::string(event.text));
  }
  int Count(std::string_view prefix) const {
    int n = 0;
    for (const std::string& e : events) n += e.starts_with(prefix) ? 1 : 0;
    return n;
  }
  std::vector<std::string> events;
};

// Members start in declaration order, so the clock exists before the view and the view before the
// log sink that takes it.
struct Fixture {
  Fixture() { view.AddSink(&recorder); }
  // The line is noted as received APRS-IS traffic and appears in the log as "APRS-IS rx -"
  // followed by the line.
  void Line(const std::string& text) { view.NoteServerTraffic(true, text); }
  // The writer is waited for before Poll, so what it reported by then reaches the recorder before
  // the counts are checked.
  void Settle() {
    ASSERT_TRUE(log.WaitUntilWritten(kWait));
    log.Poll();
  }
  test::FixedClock clock;
  OperatorView view{clock};
  EventRecorder recorder;
  TrafficLogSink log{view};
};

QString ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(TrafficLogTest, DirectoryGoneIsReportedOnceAndItsReturnOnceWithEveryFailedLineCounted) {
  QTemporaryDir top;
  const QString dir = top.filePath(QStringLiteral("logs"));
  ASSERT_TRUE(QDir().mkpath(dir));
  const QString path = dir + QStringLiteral("/traffic.log");
  Fixture f;
  f.log.SetPath(path.toStdString(), false);
  f.Line("N0ABC>APRS:before");
  f.Settle();
  EXPECT_TRUE(ReadAll(path).contains(QStringLiteral("APRS-IS rx - N0ABC>APRS:before\n")));

  ASSERT_TRUE(QDir(dir).removeRecursively());
  // Two batches, each settled, still give only one error event between them.
  for (int i = 0; i < 3; ++i) f.Line("N0ABC>APRS:lost");
  f.Settle();
  for (int i = 0; i < 3; ++i) f.Line("N0ABC>APRS:lost too");
  f.Settle();
  EXPECT_EQ(f.recorder.Count("traffic_log_error cannot write the traffic log " +
                             path.toStdString() + ": No such file or directory"),
            1);
  // Six lines, and the error's own event line that could not go either.
  EXPECT_EQ(f.view.counters().trafficLogErrors, 7u);
  EXPECT_EQ(f.recorder.Count("traffic_log_resumed"), 0);

  // With the directory back, the first line reports a resume and the second adds none.
  ASSERT_TRUE(QDir().mkpath(dir));
  f.Line("N0ABC>APRS:after");
  f.Settle();
  f.Line("N0ABC>APRS:later");
  f.Settle();
  EXPECT_EQ(f.recorder.Count("traffic_log_error"), 1);
  EXPECT_EQ(f.recorder.Count("traffic_log_resumed"), 1);
  const QString text = ReadAll(path);
  EXPECT_TRUE(text.contains(QStringLiteral("N0ABC>APRS:after\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("event traffic_log_resumed")));
  // Lines noted during the outage are not written later; this also covers "lost too".
  EXPECT_FALSE(text.contains(QStringLiteral("lost")));
}

TEST(TrafficLogTest, FileRemovedUnderTheStationIsMadeAgain) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("traffic.log"));
  Fixture f;
  f.log.SetPath(path.toStdString(), false);
  f.Line("N0ABC>APRS:one");
  f.Settle();
  ASSERT_TRUE(QFile::remove(path));
  f.Line("N0ABC>APRS:two");
  f.Settle();
  // A file removed under the log is recreated and reported as removed, not as an error.
  EXPECT_EQ(f.recorder.Count("traffic_log_removed"), 1);
  EXPECT_EQ(f.recorder.Count("traffic_log_error"), 0);
  EXPECT_TRUE(ReadAll(path).contains(QStringLiteral("N0ABC>APRS:two\n")));
}

TEST(TrafficLogTest, ANewNameTakesTheLinesFromThenOnAndEmptyStopsTheLog) {
  QTemporaryDir dir;
  const QString first = dir.filePath(QStringLiteral("first.log"));
  const QString second = dir.filePath(QStringLiteral("second.log"));
  Fixture f;
  f.log.SetPath(first.toStdString(), false);
  f.Line("N0ABC>APRS:one");
  f.log.SetPath(second.toStdString());
  f.Line("N0ABC>APRS:two");
  f.log.SetPath("");
  f.Line("N0ABC>APRS:three");
  // Even with a single wait at the end, each line lands in the file that was named when it was
  // noted.
  f.Settle();
  const QString one = ReadAll(first);
  const QString two = ReadAll(second);
  EXPECT_TRUE(one.contains(QStringLiteral(":one\n")));
  EXPECT_FALSE(one.contains(QStringLiteral(":two")));
  EXPECT_TRUE(two.contains(QStringLiteral("Station event traffic_log traffic log written to ") +
                           second + QLatin1Char('\n')));
  EXPECT_TRUE(two.contains(QStringLiteral(":two\n")));
  EXPECT_FALSE(two.contains(QStringLiteral(":three")));
  EXPECT_EQ(f.recorder.Count("traffic_log no traffic log"), 1);
}

TEST(TrafficLogTest, AWriterStuckOnItsFileNeverHoldsUpTheStationAndCountsWhatItLoses) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath(QStringLiteral("stuck"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  test::FixedClock clock;
  OperatorView view{clock};
  EventRecorder recorder;
  view.AddSink(&recorder);
  {
    // Opening a FIFO for writing waits for a reader: the writer is stuck.
    TrafficLogSink log(view, 4096);
    log.SetPath(fifo.toStdString(), false);
    // This loop finishes while the writer is still stuck, which shows that noting traffic never
    // waits on the file.
    for (int i = 0; i < 1000; ++i) view.NoteServerTraffic(true, "N0ABC>APRS:" + std::to_string(i));
    // Many lines backed up, yet only one behind event is reported.
    log.Poll();
    EXPECT_EQ(recorder.Count("traffic_log_behind"), 1);

    // A reader comes: what was queued goes out, every line whole, and each
    // line was either written or counted as lost.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(log.WaitUntilWritten(kWait));
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
      got.append(buffer, static_cast<std::size_t>(n));
    ::close(reader);
    std::uint64_t written = 0;
    // Stepping past each match moves the search on, so each written line is counted once.
    for (std::size_t at = 0; (at = got.find(" APRS-IS rx - N0ABC>APRS:", at)) != std::string::npos;
         ++at) {
      ++written;
    }
    EXPECT_NE(got.find(" APRS-IS rx - N0ABC>APRS:0\n"), std::string::npos) << got;
    EXPECT_EQ(written + view.counters().trafficLogLost, 1000u);
    EXPECT_GT(view.counters().trafficLogLost, 800u);
  }
}

}  // namespace
}  // namespace kelvarin
