#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gateway/GatewayDoubles.h"
#include "gateway/RfToInternet.h"
#include "support/FrameBuilder.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

using test::FixedClock;
using test::RecordingMonitor;
using test::RecordingServer;

std::unique_ptr<FrameRecord> Frame(std::string_view source, std::string_view destination,
                                   std::string_view info, int rawLength) {
  auto frame = std::make_unique<FrameRecord>();
  frame->source = source;
  frame->destination = destination;
  frame->path = {{"WIDE1-1", false}};
  frame->rawLength = rawLength;
  std::copy(info.begin(), info.end(), frame->info.begin());
  frame->infoLength = static_cast<int>(info.size());
  return frame;
}

class RfToInternet : public ::testing::Test {
 protected:
  RecordingServer server;
  RecordingMonitor monitor;
  FixedClock clock;
};

TEST_F(RfToInternet, GatedFrameBecomesOneLineAndAGtLineInLocalTime) {
  clock.local = {8, 4, 3};
  clock.utc = {20, 0, 0};
  auto frame = Frame("N0CALL-9", "APRS", "!4903.50N/07201.75W-", 39);
  GateRfFrame(*frame, &server, monitor, clock);

  ASSERT_EQ(server.lines.size(), 1u);
  EXPECT_EQ(server.lines[0], "N0CALL-9>APRS,TCPIP*:!4903.50N/07201.75W-\r");
  ASSERT_EQ(monitor.shown.size(), 2u);
  EXPECT_EQ(monitor.shown[0].monitor, kMonitorAll);
  EXPECT_EQ(monitor.shown[1].monitor, kMonitorGateWay);
  for (const auto& shown : monitor.shown) {
    EXPECT_EQ(shown.pane, MonitorPane::Lower);
    EXPECT_EQ(shown.kind, 'T');
    // Len= is the raw frame's length, not the information field's
    EXPECT_EQ(shown.text,
              "GT:Fm N0CALL-9 To APRS Via MYGATE <UI pid=F0 Len=39 >[08:04:03]\r"
              "!4903.50N/07201.75W-\r");
  }
}

TEST_F(RfToInternet, InformationEndsAtZeroByteOrLineEnd) {
  struct Case {
    std::string info;
    const char* line;
  } cases[] = {
      {std::string("!4903.50N\0/07201.75W-", 21), "N0CALL>APRS,TCPIP*:!4903.50N\r"},
      // a line end inside a heard frame must not start a line of its own
      {"hello\rEVIL>APRS,TCPIP*:spoof", "N0CALL>APRS,TCPIP*:hello\r"},
      {"hello\nEVIL>APRS,TCPIP*:spoof", "N0CALL>APRS,TCPIP*:hello\r"},
      {"", "N0CALL>APRS,TCPIP*:\r"},
  };
  for (const Case& c : cases) {
    server.lines.clear();
    auto frame = Frame("N0CALL", "APRS", c.info, 40);
    GateRfFrame(*frame, &server, monitor, clock);
    ASSERT_EQ(server.lines.size(), 1u);
    EXPECT_EQ(server.lines[0], c.line);
  }
}

TEST_F(RfToInternet, RawFrameIsDecodedAndGatedWithItsLength) {
  // the path is replaced by TCPIP*
  auto raw = test::BuildRawFrame("N0CALL-9", "APRS", {{"WIDE1-1"}}, "!4903.50N/07201.75W-");
  GateRfFrame(raw, &server, monitor, clock);
  ASSERT_EQ(server.lines.size(), 1u);
  EXPECT_EQ(server.lines[0], "N0CALL-9>APRS,TCPIP*:!4903.50N/07201.75W-\r");
  ASSERT_EQ(monitor.shown.size(), 2u);
  EXPECT_EQ(monitor.shown[0].text,
            "GT:Fm N0CALL-9 To APRS Via MYGATE <UI pid=F0 Len=44 >[12:34:56]\r"
            "!4903.50N/07201.75W-\r");
  // a frame the decoder refuses is not gated
  raw.resize(kMinFrameLength - 1);
  GateRfFrame(raw, &server, monitor, clock);
  EXPECT_EQ(server.lines.size(), 1u);
}

TEST_F(RfToInternet, NothingIsGatedOrShownWithoutAConnection) {
  auto frame = Frame("N0CALL", "APRS", "!4903.50N/07201.75W-", 40);
  server.isConnected = false;
  GateRfFrame(*frame, &server, monitor, clock);
  GateRfFrame(*frame, nullptr, monitor, clock);
  const std::uint8_t raw[20] = {};
  GateRfFrame(raw, &server, monitor, clock);
  EXPECT_TRUE(server.lines.empty());
  EXPECT_TRUE(monitor.shown.empty());
}

}  // namespace
}  // namespace kelvarin
