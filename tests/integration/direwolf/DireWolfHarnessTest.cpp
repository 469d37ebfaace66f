// Proves the direwolf harness end to end with our own minimal engine client:
// the road of one WIDE2-2 frame from the air to the client and back out.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <iostream>
#include <memory>

#include "integration/direwolf/DireWolf.h"
#include "integration/direwolf/EngineTestClient.h"

namespace kelvarin::test {
namespace {

constexpr int kWaitMs = 20000;
constexpr const char* kHeardPacket = "N0CALL-9>APRS,WIDE2-2:>hello";

// AX.25 address i of a raw frame that starts with the engine's leading byte:
// call letters shifted left by one, then the SSID byte.
std::string AddressText(const QByteArray& raw, int index) {
  const int at = 1 + 7 * index;
  std::string call;
  for (int i = 0; i < 6; ++i) {
    const char letter = char(quint8(raw[at + i]) >> 1);
    if (letter != ' ') call += letter;
  }
  const int ssid = (quint8(raw[at + 6]) >> 1) & 0x0F;
  return ssid == 0 ? call : call + "-" + std::to_string(ssid);
}

// Monitor text ends with a zero byte; constData() stops there (and at the end).
QStringList MonitorLines(const WireUnit& unit) {
  return QString::fromLatin1(unit.data.constData())
      .split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts);
}

class DireWolfHarness : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "direwolf_harness_tests";
      static char* argv[] = {name, nullptr};
      app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
  }
  static void TearDownTestSuite() { app_.reset(); }

  void SetUp() override {
    if (const QString missing = DireWolf::MissingTools(); !missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
  }

  void SendRequest(char kind) {
    WireUnit request;
    request.kind = kind;
    if (kind != 'G') request.callFrom = request.callTo = "TEST";
    ASSERT_TRUE(client_.Send(request));
  }

  // Connects and asks for monitor text and raw frames as our program does.
  // The port list asked for afterwards is answered only once direwolf has
  // taken 'm' and 'k', so frames fed after it reach this client.
  void ConnectAndListen() {
    ASSERT_TRUE(client_.Connect(dw_.agwPort(), kWaitMs)) << client_.error().toStdString();
    SendRequest('m');
    SendRequest('k');
    SendRequest('G');
    ASSERT_TRUE(client_.WaitFor('G', kWaitMs)) << dw_.log().toStdString();
  }

  static inline std::unique_ptr<QCoreApplication> app_;
  DireWolf dw_;
  EngineTestClient client_;
};

TEST_F(DireWolfHarness, HeardFrameReachesClientAndFrameSentBackIsTransmitted) {
  ASSERT_TRUE(dw_.Start({kHeardPacket})) << dw_.error().toStdString();
  ASSERT_TRUE(client_.Connect(dw_.agwPort(), kWaitMs)) << client_.error().toStdString();

  // Port list: "<count>;<description>;..." with a terminating zero byte.
  SendRequest('G');
  const auto ports = client_.WaitFor('G', kWaitMs);
  ASSERT_TRUE(ports) << dw_.log().toStdString();
  const QString portText = QString::fromLatin1(ports->data.constData());
  std::cout << "port list: " << portText.toStdString() << '\n';
  const QStringList fields = portText.split(';', Qt::SkipEmptyParts);
  ASSERT_GE(fields.size(), 2);
  EXPECT_EQ(fields[0], "1");
  EXPECT_TRUE(fields[1].startsWith("Port1")) << fields[1].toStdString();

  SendRequest('m');
  SendRequest('k');
  // What a test with a client it does not drive waits for before feeding...
  ASSERT_TRUE(dw_.WaitForLog(DireWolf::kRawRequestSeen, kWaitMs)) << dw_.log().toStdString();
  // ...and, exactly, a second port list answered after 'm' and 'k' were taken.
  SendRequest('G');
  ASSERT_TRUE(client_.WaitFor('G', kWaitMs));

  ASSERT_TRUE(dw_.Feed()) << dw_.error().toStdString();

  const auto raw = client_.WaitFor('K', kWaitMs);
  ASSERT_TRUE(raw) << dw_.log().toStdString();
  EXPECT_EQ(raw->port, 0);
  EXPECT_EQ(raw->callFrom, "N0CALL-9");
  EXPECT_EQ(raw->callTo, "APRS");
  const QByteArray& frame = raw->data;
  ASSERT_EQ(frame.size(), 1 + 3 * 7 + 2 + 6);
  EXPECT_EQ(frame[0], '\0') << "leading byte: port 0, data frame";
  EXPECT_EQ(AddressText(frame, 0), "APRS");
  EXPECT_EQ(AddressText(frame, 1), "N0CALL-9");
  EXPECT_EQ(AddressText(frame, 2), "WIDE2-2");
  EXPECT_EQ(quint8(frame[21]) & 0x81, 0x01) << "last address, not yet repeated";
  EXPECT_EQ(quint8(frame[22]), 0x03);  // UI
  EXPECT_EQ(quint8(frame[23]), 0xF0);  // no layer 3
  EXPECT_EQ(frame.mid(24), ">hello");

  const auto heard = client_.WaitFor('U', kWaitMs);
  ASSERT_TRUE(heard) << dw_.log().toStdString();
  EXPECT_EQ(heard->port, 0);
  const QStringList heardLines = MonitorLines(*heard);
  ASSERT_EQ(heardLines.size(), 2) << heard->data.toStdString();
  std::cout << "heard: " << heardLines[0].toStdString() << '\n';
  EXPECT_TRUE(
      heardLines[0].startsWith(" 1:Fm N0CALL-9 To APRS Via WIDE2-2 <UI pid=F0 Len=6 PF=0 >["))
      << heardLines[0].toStdString();
  EXPECT_EQ(heardLines[1], ">hello");

  // Send it again as a digipeater would, WIDE2-2 worn down to WIDE2-1.
  QByteArray rewritten = frame;
  rewritten[21] = char((quint8(frame[21]) & ~0x1E) | (1 << 1));
  WireUnit again;
  again.port = 0;
  again.kind = 'K';
  again.data = rewritten;
  ASSERT_TRUE(client_.Send(again));

  const auto sent = client_.WaitFor('T', kWaitMs);
  ASSERT_TRUE(sent) << dw_.log().toStdString();
  EXPECT_EQ(sent->port, 0);
  EXPECT_EQ(sent->callFrom, "N0CALL-9");
  EXPECT_EQ(sent->callTo, "APRS");
  const QStringList sentLines = MonitorLines(*sent);
  ASSERT_EQ(sentLines.size(), 2) << sent->data.toStdString();
  std::cout << "transmitted: " << sentLines[0].toStdString() << '\n';
  EXPECT_TRUE(
      sentLines[0].startsWith(" 1:Fm N0CALL-9 To APRS Via WIDE2-1 <UI pid=F0 Len=6 PF=0 >["))
      << sentLines[0].toStdString();
  EXPECT_EQ(sentLines[1], ">hello");
  EXPECT_TRUE(dw_.WaitForLog("[0L] N0CALL-9>APRS,WIDE2-1:>hello", kWaitMs))
      << dw_.log().toStdString();

  dw_.Stop();
  EXPECT_FALSE(dw_.running());
}

TEST_F(DireWolfHarness, PacketsFedTogetherAreHeardInOrder) {
  ASSERT_TRUE(dw_.Start()) << dw_.error().toStdString();
  EXPECT_FALSE(dw_.Feed()) << "nothing is held when Start() had no packets";
  ASSERT_NO_FATAL_FAILURE(ConnectAndListen());

  ASSERT_TRUE(dw_.Feed({"N0CALL-1>APRS:>one", "N0CALL-2>APRS,WIDE1-1:>two"}))
      << dw_.error().toStdString();
  const auto first = client_.WaitFor('K', kWaitMs);
  const auto second = client_.WaitFor('K', kWaitMs);
  ASSERT_TRUE(first && second) << dw_.log().toStdString();
  EXPECT_EQ(first->callFrom, "N0CALL-1");
  EXPECT_EQ(first->data.mid(1 + 2 * 7 + 2), ">one") << "no newline added to the information";
  EXPECT_EQ(second->callFrom, "N0CALL-2");
  EXPECT_EQ(AddressText(second->data, 2), "WIDE1-1");
}

}  // namespace
}  // namespace kelvarin::test
