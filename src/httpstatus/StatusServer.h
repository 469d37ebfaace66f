#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "httpstatus/StatusListener.h"
#include "httpstatus/StatusSnapshot.h"
#include "httpstatus/TrafficRing.h"

namespace kelvarin {

// The read-only status server: `/` (the page), `/status.json`, `/metrics`
// and `/events` (Server-Sent Events: the traffic as it happens and the
// status once a second). GET and HEAD only. Qt's HTTP server parses the
// requests; the answers are written here, so that an event stream is an
// open socket whose backlog is watched, and every other answer closes its
// connection. Everything runs on the station's thread and costs it a copy
// of each decision into a ring; rendering happens at most once a second
// however many pages are open.
class StatusServer : public QAbstractHttpServer {
  Q_OBJECT

 public:
  // The station's state with each heard list cut to `heardLimit` stations.
  using SnapshotSource = std::function<StatusSnapshot(std::size_t heardLimit)>;
  enum class Timing { OwnTimers, DrivenByCaller };

  static constexpr std::size_t kDefaultHeardLimit = 100;
  static constexpr std::size_t kStreamHeardLimit = 200;
  // An event stream whose client lets this much pile up unread is dropped.
  static constexpr qint64 kMaxStreamBacklog = 256 * 1024;
  static constexpr int kStreamSendBuffer = 64 * 1024;
  static constexpr int kTrafficFlushMs = 250;

  explicit StatusServer(SnapshotSource source, Timing timing = Timing::OwnTimers,
                        QObject* parent = nullptr);
  ~StatusServer() override;

  // Listens on `address`:`port` (0 picks a free port); false when it cannot.
  bool Listen(const QHostAddress& address, quint16 port);
  quint16 port() const;
  QString errorString() const;

  // One decision, as the monitors show it; cheap, and nothing is sent here.
  void NoteTraffic(std::int64_t timeMs, std::string_view where, std::string_view verdict,
                   std::string_view reason, std::string_view text);
  // Once a second: the status to every event stream, the clients' deadlines.
  void Tick();
  // The decisions noted since the last flush, to every event stream.
  void FlushTraffic();

  std::size_t streams() const { return streams_.size(); }
  const StatusHttp& figures() const { return listener_->figures(); }
  std::size_t clients() const { return listener_->clients(); }

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  StatusSnapshot Snapshot(std::size_t heardLimit, bool withTraffic);
  void Answer(QTcpSocket* socket, const std::string& bytes);
  void StartStream(const QHttpServerRequest& request, QTcpSocket* socket);
  // Writes to every stream; a stream whose client does not keep up is cut.
  void SendToStreams(const std::string& bytes);
  bool WriteToStream(QTcpSocket* socket, const std::string& bytes);

  SnapshotSource source_;
  std::unique_ptr<StatusListener> listener_;
  TrafficRing ring_;
  std::vector<QPointer<QTcpSocket>> streams_;
  std::uint64_t sentSeq_ = 0;
  QTimer tickTimer_;
  QTimer flushTimer_;
};

}  // namespace kelvarin
