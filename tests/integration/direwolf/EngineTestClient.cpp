#include "integration/direwolf/EngineTestClient.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QtEndian>
#include <algorithm>

namespace kelvarin::test {
namespace {

constexpr int kPortOffset = 0;
constexpr int kKindOffset = 4;
constexpr int kPidOffset = 6;
constexpr int kCallFromOffset = 8;
constexpr int kCallToOffset = 18;
constexpr int kLengthOffset = 28;
constexpr int kWriteTimeoutMs = 5000;

void PutCall(QByteArray& header, int offset, const std::string& call) {
  const auto length = std::min<std::size_t>(call.size(), kWireCallField - 1);
  std::copy_n(call.data(), length, header.data() + offset);
}

std::string GetCall(const QByteArray& bytes, int offset) {
  const char* field = bytes.constData() + offset;
  return std::string(field, std::find(field, field + kWireCallField, '\0'));
}

}  // namespace

QByteArray EncodeWireUnit(const WireUnit& unit) {
  QByteArray bytes(kWireHeaderSize, '\0');
  qToLittleEndian<qint32>(unit.port, bytes.data() + kPortOffset);
  bytes[kKindOffset] = unit.kind;
  bytes[kKindOffset + 1] = char(unit.kindHigh);
  bytes[kPidOffset] = char(unit.pid);
  PutCall(bytes, kCallFromOffset, unit.callFrom);
  PutCall(bytes, kCallToOffset, unit.callTo);
  qToLittleEndian<quint32>(quint32(unit.data.size()), bytes.data() + kLengthOffset);
  return bytes + unit.data;
}

std::vector<WireUnit> TakeWireUnits(QByteArray& buffer) {
  std::vector<WireUnit> units;
  while (buffer.size() >= kWireHeaderSize) {
    const auto length = qFromLittleEndian<quint32>(buffer.constData() + kLengthOffset);
    if (quint64(buffer.size()) < kWireHeaderSize + quint64(length)) break;
    WireUnit unit;
    unit.port = qFromLittleEndian<qint32>(buffer.constData() + kPortOffset);
    unit.kind = buffer[kKindOffset];
    unit.kindHigh = std::uint8_t(buffer[kKindOffset + 1]);
    unit.pid = std::uint8_t(buffer[kPidOffset]);
    unit.callFrom = GetCall(buffer, kCallFromOffset);
    unit.callTo = GetCall(buffer, kCallToOffset);
    unit.data = buffer.mid(kWireHeaderSize, length);
    buffer.remove(0, kWireHeaderSize + length);
    units.push_back(std::move(unit));
  }
  return units;
}

bool EngineTestClient::Connect(quint16 port, int timeoutMs) {
  socket_.connectToHost(QHostAddress::LocalHost, port);
  return socket_.waitForConnected(timeoutMs);
}

bool EngineTestClient::Send(const WireUnit& unit) {
  const QByteArray bytes = EncodeWireUnit(unit);
  if (socket_.write(bytes) != bytes.size()) return false;
  while (socket_.bytesToWrite() > 0) {
    if (!socket_.waitForBytesWritten(kWriteTimeoutMs)) return false;
  }
  return true;
}

std::optional<WireUnit> EngineTestClient::TakePending(char kind) {
  const auto found = std::find_if(pending_.begin(), pending_.end(),
                                  [kind](const WireUnit& unit) { return unit.kind == kind; });
  if (found == pending_.end()) return std::nullopt;
  WireUnit unit = std::move(*found);
  pending_.erase(found);
  return unit;
}

std::optional<WireUnit> EngineTestClient::WaitFor(char kind, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    if (auto unit = TakePending(kind)) return unit;
    if (deadline.hasExpired() || socket_.state() != QAbstractSocket::ConnectedState) break;
    if (!socket_.waitForReadyRead(int(deadline.remainingTime()))) continue;
    buffer_ += socket_.readAll();
    for (WireUnit& unit : TakeWireUnits(buffer_)) {
      history_.push_back(unit);
      pending_.push_back(std::move(unit));
    }
  }
  return std::nullopt;
}

}  // namespace kelvarin::test
