#pragma once

// A packet engine that misbehaves without ever closing the connection, in a
// thread of its own on plain sockets, so it goes on doing so while the
// program under test (or this test's own event loop) is blocked.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <atomic>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/EngineUnit.h"

namespace kelvarin::test {

inline std::vector<std::uint8_t> Unit(char kind, int port, std::string_view data) {
  const auto header = EncodeUnitHeader(port, kind, "", "", static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> unit(header.begin(), header.end());
  for (char c : data) unit.push_back(static_cast<std::uint8_t>(c));
  return unit;
}

inline bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// A packet engine on loopback that accepts one client after another and
// treats each as its behaviour says.
class HostileEngine {
 public:
  struct Behaviour {
    bool answerPortList = true;
    bool reads = true;        // false: never reads a byte of what it is sent
    int chatterMs = 0;        // > 0: a heard-text unit this often, until stopped
    int chatterForMs = 8000;  // the chatter ends by itself after this long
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
        const UnitHeader header = DecodeUnitHeader(
            std::span<const std::uint8_t, kUnitHeaderSize>(received.data(), kUnitHeaderSize));
        if (received.size() < kUnitHeaderSize + header.dataLength) break;
        if (header.kind == 'G') ++portListRequests_;
        received.erase(
            received.begin(),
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

}  // namespace kelvarin::test
