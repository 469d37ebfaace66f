#include "sim/SimEngine.h"

#include <QTcpSocket>
#include <QTime>
#include <QTimer>
#include <algorithm>

#include "engine/EngineUnit.h"
#include "engine/UnitReceiver.h"

namespace kelvarin::sim {
namespace {

constexpr std::size_t kViaSlot = kUnitCallField;

QByteArray BuildUnit(int port, char kind, std::string_view callFrom, std::string_view callTo,
                     std::string_view data) {
  const auto header = EncodeUnitHeader(port, kind, callFrom.substr(0, kMaxUnitCallLength),
                                       callTo.substr(0, kMaxUnitCallLength),
                                       static_cast<std::uint32_t>(data.size()));
  QByteArray unit(reinterpret_cast<const char*>(header.data()),
                  static_cast<qsizetype>(header.size()));
  unit.append(data.data(), static_cast<qsizetype>(data.size()));
  return unit;
}

std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

TimeOfDay3 Now() {
  const QTime now = QTime::currentTime();
  return {now.hour(), now.minute(), now.second()};
}

}  // namespace

// One connection to the engine: its socket, its reassembly state and what it
// asked to be sent.
class SimClient : public UnitHandler {
 public:
  SimClient(SimEngine& engine, std::unique_ptr<QTcpSocket> socket)
      : engine_(engine), socket(std::move(socket)) {}

  void OnUnit(const EngineUnit& unit) override {
    if (gone) return;
    engine_.HandleUnit(*this, unit.header.port, static_cast<char>(unit.header.kind),
                       unit.header.callFrom, unit.header.callTo, unit.data);
  }

  void Read() {
    const QByteArray bytes = socket->readAll();
    receiver.Feed({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                   static_cast<std::size_t>(bytes.size())},
                  *this);
  }

  void Send(const QByteArray& unit) {
    if (!gone) socket->write(unit);
  }

  SimEngine& engine_;
  std::unique_ptr<QTcpSocket> socket;
  UnitReceiver receiver;
  bool monitor = false;
  bool raw = false;
  bool gone = false;
};

SimEngine::SimEngine(QObject* parent) : QObject(parent) {
  connect(&server_, &QTcpServer::newConnection, this, &SimEngine::AcceptClients);
}

SimEngine::~SimEngine() = default;

bool SimEngine::Listen(quint16 port, const QHostAddress& address) {
  return server_.listen(address, port);
}

quint16 SimEngine::serverPort() const { return server_.serverPort(); }

QString SimEngine::errorString() const { return server_.errorString(); }

void SimEngine::Close() {
  server_.close();
  DisconnectClients();
}

void SimEngine::DisconnectClients() {
  // RemoveClient only marks; the list shrinks once back in the event loop.
  for (const auto& client : clients_) RemoveClient(client.get());
}

int SimEngine::AddPort(std::string description) {
  std::replace(description.begin(), description.end(), ';', ' ');
  descriptions_.push_back(std::move(description));
  return static_cast<int>(descriptions_.size()) - 1;
}

int SimEngine::portCount() const { return static_cast<int>(descriptions_.size()); }

bool SimEngine::Hear(int port, std::string_view tnc2) {
  std::string why;
  const std::optional<Tnc2Frame> frame = ParseTnc2(tnc2, &why);
  if (!frame) {
    emit Notice(QStringLiteral("not heard: %1").arg(QString::fromStdString(why)));
    return false;
  }
  return Hear(port, *frame);
}

bool SimEngine::Hear(int port, const Tnc2Frame& frame) {
  if (port < 0 || port >= portCount()) return false;
  const std::vector<std::uint8_t> raw = BuildRawFrame(frame);
  if (raw.empty()) return false;
  const QByteArray rawUnit = BuildUnit(port, 'K', {}, {}, AsText(raw));
  const QByteArray monitorUnit =
      BuildUnit(port, 'U', frame.source, frame.destination, FormatMonitorText(port, frame, Now()));
  for (const auto& client : clients_) {
    if (client->raw) client->Send(rawUnit);
    if (client->monitor) client->Send(monitorUnit);
  }
  emit FrameHeard(port, QByteArray::fromStdString(FormatTnc2(frame)));
  return true;
}

void SimEngine::SendToClients(std::span<const std::uint8_t> unit) {
  const QByteArray bytes(reinterpret_cast<const char*>(unit.data()),
                         static_cast<qsizetype>(unit.size()));
  for (const auto& client : clients_) client->Send(bytes);
}

void SimEngine::SetEchoDelay(int milliseconds, std::string neighbourCall) {
  echoDelayMs_ = std::max(0, milliseconds);
  neighbourCall_ = std::move(neighbourCall);
}

void SimEngine::SetRecordTransmissions(bool on) { record_ = on; }

const std::vector<Transmission>& SimEngine::transmitted() const { return transmitted_; }

int SimEngine::clientCount() const {
  return static_cast<int>(std::count_if(clients_.begin(), clients_.end(),
                                        [](const auto& client) { return !client->gone; }));
}

int SimEngine::rawClientCount() const {
  return static_cast<int>(std::count_if(clients_.begin(), clients_.end(), [](const auto& client) {
    return !client->gone && client->raw;
  }));
}

void SimEngine::AcceptClients() {
  while (QTcpSocket* pending = server_.nextPendingConnection()) {
    std::unique_ptr<QTcpSocket> socket(pending);
    socket->setParent(nullptr);
    // Latency is what the benchmarks measure; do not let Nagle hold units back.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    auto client = std::make_unique<SimClient>(*this, std::move(socket));
    SimClient* raw = client.get();
    connect(raw->socket.get(), &QTcpSocket::readyRead, this, [raw] { raw->Read(); });
    connect(raw->socket.get(), &QTcpSocket::disconnected, this, [this, raw] { RemoveClient(raw); });
    clients_.push_back(std::move(client));
    emit ClientConnected();
  }
}

void SimEngine::RemoveClient(SimClient* client) {
  if (client->gone) return;
  client->gone = true;
  client->socket->disconnect(this);
  client->socket->disconnectFromHost();
  // The client may be removed from inside its own socket's signal or unit
  // handler, so it is destroyed once control is back in the event loop.
  QTimer::singleShot(0, this, [this, client] {
    std::erase_if(clients_, [client](const auto& c) { return c.get() == client; });
  });
  emit ClientDisconnected();
}

void SimEngine::HandleUnit(SimClient& client, int port, char kind, const std::string& callFrom,
                           const std::string& callTo, std::span<const std::uint8_t> data) {
  emit UnitReceived(
      port, kind, QByteArray::fromStdString(callFrom), QByteArray::fromStdString(callTo),
      QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
  switch (kind) {
    case 'G':
      SendPortList(client);
      break;
    case 'm':
      client.monitor = true;
      break;
    case 'k':
      client.raw = true;
      if (!rawRequested_) {
        rawRequested_ = true;
        emit RawFramesRequested();
      }
      break;
    case 'K': {
      if (!KnownPort(port, kind)) break;
      const std::optional<Tnc2Frame> frame = FrameFromRaw(data);
      if (!frame) {
        emit Notice(
            QStringLiteral("'K' on port %1 is not a frame (%2 bytes)").arg(port).arg(data.size()));
        break;
      }
      Transmit(port, *frame);
      break;
    }
    case 'M':
    case 'V': {
      if (!KnownPort(port, kind)) break;
      const std::optional<Tnc2Frame> frame = UnprotoFrame(kind, callFrom, callTo, data);
      if (frame) Transmit(port, *frame);
      break;
    }
    default:
      break;  // an engine ignores what it does not know, and so do we
  }
}

bool SimEngine::KnownPort(int port, char kind) {
  if (port >= 0 && port < portCount()) return true;
  emit Notice(QStringLiteral("'%1' for port %2, which does not exist").arg(kind).arg(port));
  return false;
}

void SimEngine::SendPortList(SimClient& client) {
  std::string list = std::to_string(descriptions_.size()) + ";";
  for (const std::string& description : descriptions_) list += description + ";";
  client.Send(BuildUnit(0, 'G', {}, {}, list));
}

std::optional<Tnc2Frame> SimEngine::UnprotoFrame(char kind, const std::string& callFrom,
                                                 const std::string& callTo,
                                                 std::span<const std::uint8_t> data) {
  Tnc2Frame frame;
  frame.source = callFrom;
  frame.destination = callTo;
  if (kind == 'V') {
    const std::size_t count = data.empty() ? 0 : data[0];
    const std::size_t block = 1 + kViaSlot * count;
    if (count == 0 || data.size() < block) {
      emit Notice(QStringLiteral("'V' with a broken via block (%1 bytes)").arg(data.size()));
      return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view slot = AsText(data.subspan(1 + kViaSlot * i, kViaSlot));
      frame.path.push_back(
          {std::string(slot.substr(0, std::min(slot.find('\0'), kMaxUnitCallLength))), false});
    }
    data = data.subspan(block);
  }
  frame.info = std::string(AsText(data));
  return frame;
}

void SimEngine::Transmit(int port, const Tnc2Frame& frame) {
  std::string tnc2 = FormatTnc2(frame);
  const QByteArray report =
      BuildUnit(port, 'T', frame.source, frame.destination, FormatMonitorText(port, frame, Now()));
  for (const auto& client : clients_) {
    if (client->monitor) client->Send(report);
  }
  emit FrameTransmitted(port, QByteArray::fromStdString(tnc2));
  if (record_) transmitted_.push_back({port, std::move(tnc2)});
  if (echoDelayMs_ > 0) {
    QTimer::singleShot(
        echoDelayMs_, this,
        [this, port, repeat = RepeatAsNeighbour(frame, neighbourCall_)] { Hear(port, repeat); });
  }
}

}  // namespace kelvarin::sim
