#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kelvarin
