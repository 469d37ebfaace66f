// The station against packet engines that misbehave without ever closing the
// connection: one that keeps sending while we disconnect, one that stops
// reading, one that never answers the port-list request. The engine runs in
// its own thread on plain sockets, so it keeps doing what it does while the
// station blocks (a disconnect's drain); time passes through Tick() only.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineUnit.h"
#include "settings/MemorySettingsStore.h"
#include "station/Station.h"
#include "support/Recorders.h"
#include "support/TestApp.h"

namespace kelvarin {
namespace {

constexpr int kWaitMs = 5000;

std::vector<std::uint8_t> Unit(char kind, int port, std::string_view data) {
  const auto header = EncodeUnitHeader(port, kind, "", "", static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> unit(header.begin(), header.end());
  for (char c : data) unit.push_back(static_cast<std::uint8_t>(c));
  return unit;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// A packet engine on loopback that accepts one client after another and
// treats each as its behaviour says.
class HostileEngine {
 public:
  struct Behaviour {
    bool answerPortList = true;
    bool reads = true;          // false: never reads a byte of what it is sent
    int chatterMs = 0;          // > 0: a heard-text unit this often, until stopped
    int chatterForMs = 8000;    // the chatter ends by itself after this long
  };

  explicit HostileEngine(Behaviour behaviour) : behaviour_(behaviour) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~HostileEngine() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }

  quint16 port() const { return port_; }
  int connections() const { return connections_; }
  int portListRequests() const { return portListRequests_; }
  // The client closed or aborted its end.
  int closedByClient() const { return closedByClient_; }

 private:
  void Run() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      ++connections_;
      Serve(client);
      ::close(client);
    }
  }

  void Serve(int client) {
    if (behaviour_.answerPortList) WriteAll(client, Unit('G', 0, "1;Port1 hostile radio"));
    std::vector<std::uint8_t> received;
    QElapsedTimer since;
    since.start();
    qint64 lastChatter = 0;
    while (!stop_) {
      if (behaviour_.chatterMs > 0 && since.elapsed() < behaviour_.chatterForMs &&
          since.elapsed() - lastChatter >= behaviour_.chatterMs) {
        lastChatter = since.elapsed();
        // The engine does not care that its peer has half-closed.
        WriteAll(client, Unit('U', 0, "Fm N0CALL-9 To APRS <UI pid=F0 Len=20 >\r>chatter\r"));
      }
      if (!behaviour_.reads) {
        // It notices neither our close (its queue is full, so our FIN waits
        // behind the data) nor anything else, only a new client calling.
        pollfd calling{listener_, POLLIN, 0};
        if (::poll(&calling, 1, 5) > 0 &&
            !(behaviour_.chatterMs > 0 && since.elapsed() < behaviour_.chatterForMs)) {
          return;
        }
        continue;
      }
      pollfd readable{client, POLLIN, 0};
      if (::poll(&readable, 1, 5) <= 0) continue;
      std::uint8_t buffer[4096];
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) {
        ++closedByClient_;
        // A half-close is not the end for an engine that keeps talking.
        if (behaviour_.chatterMs > 0 && n == 0 && since.elapsed() < behaviour_.chatterForMs) {
          behaviour_.reads = false;
          continue;
        }
        return;
      }
      received.insert(received.end(), buffer, buffer + n);
      while (received.size() >= kUnitHeaderSize) {
        const UnitHeader header =
            DecodeUnitHeader(std::span<const std::uint8_t, kUnitHeaderSize>(received.data(), kUnitHeaderSize));
        if (received.size() < kUnitHeaderSize + header.dataLength) break;
        if (header.kind == 'G') ++portListRequests_;
        received.erase(received.begin(),
                       received.begin() + static_cast<std::ptrdiff_t>(kUnitHeaderSize + header.dataLength));
      }
    }
  }

  Behaviour behaviour_;
  int listener_ = -1;
  quint16 port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> portListRequests_{0};
  std::atomic<int> closedByClient_{0};
};

class EngineFaultTest : public ::testing::Test {
 protected:
  std::unique_ptr<Station> StartStation(quint16 enginePort) {
    test::TestApp();
    store_.WriteProfileString(kSettingsSection, "ComputerName", "localhost");
    store_.WriteProfileInt(kSettingsSection, "Port", enginePort);
    store_.WriteProfileInt(kSettingsSection, "BTIME0", 0);
    store_.WriteProfileInt(kSettingsSection, "POSEVERY0", 0);
    auto station = std::make_unique<Station>(store_, monitor_, clock_,
                                             Station::ConnectFailurePolicy::RetryQuietly);
    station->Start();
    return station;
  }

  PESocket* Engine(Station& station) { return static_cast<PESocket*>(station.core().engine()); }

  int Shown(std::string_view piece) const {
    int count = 0;
    for (const auto& s : monitor_.shown)
      if (s.monitor == kMonitorAll && s.text.find(piece) != std::string::npos) ++count;
    return count;
  }

  MemorySettingsStore store_;
  test::RecordingMonitor monitor_;
  test::FixedClock clock_;
};

TEST_F(EngineFaultTest, AnEngineThatNeverStopsSendingCannotHoldTheDisconnect) {
  HostileEngine engine({.chatterMs = 20});
  auto station = StartStation(engine.port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return station->core().ports().size() == 1; }, kWaitMs));
  QTest::qWait(100);  // the chatter is flowing

  QElapsedTimer timer;
  timer.start();
  station->Shutdown();
  EXPECT_LT(timer.elapsed(), PESocket::kDrainMilliseconds + 500);
  EXPECT_FALSE(station->hasEngineConnection());
}

TEST_F(EngineFaultTest, AnEngineThatStopsReadingGetsABoundedBacklogThenIsReplaced) {
  HostileEngine engine({.reads = false});
  auto station = StartStation(engine.port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return station->core().ports().size() == 1; }, kWaitMs));
  PESocket* socket = Engine(*station);
  ASSERT_NE(socket, nullptr);

  // Far more than the kernel's socket buffers take: the rest waits with us.
  const std::vector<std::uint8_t> frame = Unit('K', 0, std::string(2000, 'x'));
  for (int i = 0; i < 20000; ++i) socket->SendUnit(frame);
  EXPECT_LE(socket->pendingSendBytes(), PESocket::kMaxPendingSendBytes);
  EXPECT_GT(socket->droppedBacklogUnits(), 0u);
  EXPECT_EQ(Shown("engine_backlog"), 1);  // said once, not once per unit

  // Nothing is read for 30 ticks: the engine is given up and asked for again.
  for (int tick = 0; tick < PESocket::kStallSeconds - 1; ++tick) station->Tick();
  EXPECT_TRUE(station->hasEngineConnection());
  EXPECT_EQ(Shown("read nothing"), 0);
  station->Tick();
  station->Tick();
  EXPECT_EQ(Shown("read nothing for 30 seconds"), 1);
  for (int tick = 0; tick < Station::kEngineRetrySeconds; ++tick) station->Tick();
  EXPECT_TRUE(QTest::qWaitFor([&] { return engine.connections() == 2; }, kWaitMs));
}

TEST_F(EngineFaultTest, APortListThatNeverComesIsAskedForAgainThenTheEngineIsReplaced) {
  HostileEngine engine({.answerPortList = false});
  auto station = StartStation(engine.port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.portListRequests() == 1; }, kWaitMs));

  for (int tick = 0; tick < PESocket::kPortListResendSeconds; ++tick) station->Tick();
  EXPECT_TRUE(QTest::qWaitFor([&] { return engine.portListRequests() == 2; }, kWaitMs));
  EXPECT_EQ(Shown("asking again"), 1);

  const int more = PESocket::kPortListGiveUpSeconds - PESocket::kPortListResendSeconds;
  for (int tick = 0; tick < more - 1; ++tick) station->Tick();
  EXPECT_TRUE(station->hasEngineConnection());
  station->Tick();
  EXPECT_FALSE(station->hasEngineConnection());
  EXPECT_EQ(Shown("did not answer the port-list request in 10 seconds"), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return engine.closedByClient() == 1; }, kWaitMs));

  for (int tick = 0; tick < Station::kEngineRetrySeconds; ++tick) station->Tick();
  EXPECT_TRUE(QTest::qWaitFor([&] { return engine.portListRequests() == 3; }, kWaitMs));
  EXPECT_EQ(engine.connections(), 2);
}

TEST_F(EngineFaultTest, TheEngineLinkKeepsTheConnectionAliveWhenIdle) {
  HostileEngine engine({});
  auto station = StartStation(engine.port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return station->core().ports().size() == 1; }, kWaitMs));
  int on = 0;
  socklen_t length = sizeof on;
  ASSERT_EQ(::getsockopt(static_cast<int>(Engine(*station)->socket().socketDescriptor()), SOL_SOCKET,
                         SO_KEEPALIVE, &on, &length),
            0);
  EXPECT_EQ(on, 1);
}

}  // namespace
}  // namespace kelvarin
