#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "monitor/ConsoleMonitorSink.h"

namespace kelvarin {
namespace {

std::string TabName(int monitor) {
  switch (monitor) {
    case kMonitorAll:
      return "All";
    case kMonitorGateWay:
      return "GateWay";
    default:
      return "Port " + std::to_string(monitor - 1) + " 1200 Bd";
  }
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

class ConsoleMonitorSinkTest : public ::testing::Test {
 protected:
  std::string Written() {
    std::fflush(file_.get());
    std::rewind(file_.get());
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_.get())) > 0) text.append(buffer, n);
    return text;
  }

  std::unique_ptr<std::FILE, FileCloser> file_{std::tmpfile()};
  MonitorSettings settings_{.ownCall = "N0CALL"};
};

TEST_F(ConsoleMonitorSinkTest, WritesOneBlockPerShownTextPlainIntoAFile) {
  ConsoleMonitorSink sink(file_.get(), TabName, settings_);
  sink.ShowMonitorText(kMonitorAll, MonitorPane::Upper,
                       " 1:Fm K1ABC To APRS Via WIDE2-1 <UI>\r\n!4903.50N/07201.75W-\r\nline 2\r\n",
                       'U');
  // A formatted line comes with its terminating zero.
  std::string sent =
      " 1:Fm N0CALL To APRS\r21\xB0"
      "C";
  sent += '\0';
  sink.ShowMonitorText(MonitorOfPort(0), MonitorPane::Lower, sent, 'T');
  sink.ShowMonitorText(kMonitorGateWay, MonitorPane::Upper, "too short", 'U');
  sink.ShowMonitorText(kMonitorGateWay, MonitorPane::Upper, "K1ABC>APRS:>caf\xC3\xA9\r\n", 'U');
  EXPECT_EQ(Written(),
            "[All heard]  1:Fm K1ABC To APRS Via WIDE2-1 <UI>\n"
            "  !4903.50N/07201.75W-\n"
            "  line 2\n"
            "[Port 1 1200 Bd sent]  1:Fm N0CALL To APRS\n"
            "  21\xC2\xB0"
            "C\n"
            "[GateWay heard] K1ABC>APRS:>caf\xC3\xA9\n");
}

TEST_F(ConsoleMonitorSinkTest, ColoursLikeThePanesAndDefusesControlCharacters) {
  ConsoleMonitorSink sink(file_.get(), TabName, settings_, ConsoleMonitorSink::Colours::Always);
  sink.ShowMonitorText(kMonitorAll, MonitorPane::Upper, " 1:Fm N0CALL To APRS\r\x1b[2Jboom\r", 'U');
  sink.ShowMonitorText(kMonitorAll, MonitorPane::Lower, " 1:Fm N0CALL To APRS\r", 'T');
  EXPECT_EQ(Written(),
            "[All heard] \x1b[38;2;0;128;128m 1:Fm N0CALL To APRS\x1b[0m\n"
            "  .[2Jboom\n"
            "[All sent] \x1b[38;2;255;0;0m 1:Fm N0CALL To APRS\x1b[0m\n");
}

// A log read later with `tail` or `less -R`, or the journal: text from the
// air must not retitle or clear the reader's terminal there either, while
// Latin-1 and UTF-8 letters pass as they are.
TEST_F(ConsoleMonitorSinkTest, ControlBytesFromTheAirAreDefusedInAPlainFileToo) {
  ConsoleMonitorSink sink(
      file_.get(), [](int) { return std::string("Port\x1b[2J 1"); }, settings_);
  sink.ShowMonitorText(kMonitorAll, MonitorPane::Upper,
                       " 1:Fm K1ABC To APRS <UI>\r\x1b]0;owned\x07 tab\there \x7f caf\xC3\xA9\r",
                       'U');
  sink.WriteLine("dropped K1ABC>\x1b[2J: bad_line");
  EXPECT_EQ(Written(),
            "[Port.[2J 1 heard]  1:Fm K1ABC To APRS <UI>\n"
            "  .]0;owned. tab\there . caf\xC3\xA9\n"
            "dropped K1ABC>.[2J: bad_line\n");
}

// Nobody reads the pipe: every call still returns at once, the first blocks
// come out whole and in order when someone does read, and the rest were
// dropped and counted rather than held without bound.
TEST_F(ConsoleMonitorSinkTest, AnUnreadPipeNeverStopsTheCaller) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::FILE* pipeOut = ::fdopen(fds[1], "w");
  ASSERT_NE(pipeOut, nullptr);
  constexpr int kBlocks = 20000;  // about 1.5 MB, far past the pipe and the queue
  {
    ConsoleMonitorSink sink(pipeOut, TabName, settings_, ConsoleMonitorSink::Colours::Never);
    for (int i = 0; i < kBlocks; ++i) {
      sink.ShowMonitorText(
          kMonitorAll, MonitorPane::Upper,
          " 1:Fm K1ABC To APRS <UI>\r" + std::string(40, 'x') + std::to_string(i) + "\r", 'U');
    }
    EXPECT_GT(sink.droppedBlocks(), 0u);
    EXPECT_LT(sink.droppedBlocks(), static_cast<std::uint64_t>(kBlocks));

    // Reading now lets what was queued out, in order, each block whole.
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string text;
    char buffer[65536];
    for (int idle = 0; idle < 200;) {
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
        idle = 0;
      } else {
        ++idle;
        ::usleep(1000);
      }
    }
    const std::string first =
        "[All heard]  1:Fm K1ABC To APRS <UI>\n  " + std::string(40, 'x') + "0\n";
    EXPECT_EQ(text.substr(0, first.size()), first);
    EXPECT_EQ(text.back(), '\n');
    int previous = -1;
    for (std::size_t at = text.find(std::string(40, 'x')); at != std::string::npos;
         at = text.find(std::string(40, 'x'), at + 40)) {
      const int number = std::stoi(text.substr(at + 40));
      EXPECT_GT(number, previous);
      previous = number;
    }
  }
  std::fclose(pipeOut);
  ::close(fds[0]);
}

}  // namespace
}  // namespace kelvarin
