#pragma once

// A minimal client of the packet engine's TCP API, written independently of
// the program's own codec so that an integration test checks the engine, and
// later our codec, against an outside reading of the wire format: a 36-byte
// little-endian header (port, kind, pid, callFrom, callTo, dataLength,
// reserved) followed by dataLength data bytes.
//
//   EngineTestClient client;
//   ASSERT_TRUE(client.Connect(dw.agwPort(), 20000)) << client.error();
//   client.Send({.kind = 'G'});
//   auto ports = client.WaitFor('G', 20000);

#include <QByteArray>
#include <QTcpSocket>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kelvarin::test {

inline constexpr int kWireHeaderSize = 36;
inline constexpr int kWireCallField = 10;

struct WireUnit {
  std::int32_t port = 0;
  char kind = 0;              // byte 4
  std::uint8_t kindHigh = 0;  // byte 5, zero in every unit the engine knows
  std::uint8_t pid = 0;
  std::string callFrom;  // up to the first zero of its 10-byte field
  std::string callTo;
  QByteArray data;
};

QByteArray EncodeWireUnit(const WireUnit& unit);
// Removes every complete unit from the front of `buffer`; a partial unit stays.
std::vector<WireUnit> TakeWireUnits(QByteArray& buffer);

class EngineTestClient {
 public:
  bool Connect(quint16 port, int timeoutMs);
  bool Send(const WireUnit& unit);
  // The oldest received unit of `kind` not returned before, waiting for it up
  // to `timeoutMs`. Units of other kinds stay queued for later calls.
  std::optional<WireUnit> WaitFor(char kind, int timeoutMs);
  // Every unit received so far, in order of arrival.
  const std::vector<WireUnit>& history() const { return history_; }
  QString error() const { return socket_.errorString(); }

 private:
  std::optional<WireUnit> TakePending(char kind);

  QTcpSocket socket_;
  QByteArray buffer_;
  std::deque<WireUnit> pending_;
  std::vector<WireUnit> history_;
};

}  // namespace kelvarin::test
