#include "httpstatus/StatusServer.h"

#include <QHttpServerRequest>
#include <QUrlQuery>

#include "httpstatus/HttpResponse.h"
#include "httpstatus/PrometheusText.h"
#include "httpstatus/StatusJson.h"
#include "httpstatus/StatusPage.h"

namespace kelvarin {

namespace {

// The page may use nothing but itself and this server.
constexpr std::string_view kPageHeaders =
    "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'; script-src "
    "'unsafe-inline'; connect-src 'self'; img-src 'self'; base-uri 'none'; form-action "
    "'none'\r\nReferrer-Policy: no-referrer\r\n";

constexpr std::string_view kAllowHeader = "Allow: GET, HEAD\r\n";

std::string_view View(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

StatusServer::StatusServer(SnapshotSource source, Timing timing, QObject* parent)
    : QAbstractHttpServer(parent),
      source_(std::move(source)),
      listener_(std::make_unique<StatusListener>()) {
  if (timing == Timing::OwnTimers) {
    tickTimer_.setInterval(1000);
    connect(&tickTimer_, &QTimer::timeout, this, &StatusServer::Tick);
    tickTimer_.start();
    flushTimer_.setInterval(kTrafficFlushMs);
    connect(&flushTimer_, &QTimer::timeout, this, &StatusServer::FlushTraffic);
    flushTimer_.start();
  }
}

StatusServer::~StatusServer() {
  for (const auto& stream : streams_) {
    if (stream) stream->abort();
  }
}

bool StatusServer::Listen(const QHostAddress& address, quint16 port) {
  if (!listener_->listen(address, port)) return false;
  bind(listener_.get());
  return true;
}

quint16 StatusServer::port() const { return listener_->serverPort(); }

QString StatusServer::errorString() const { return listener_->errorString(); }

void StatusServer::NoteTraffic(std::int64_t timeMs, std::string_view where,
                               std::string_view verdict, std::string_view reason,
                               std::string_view text) {
  ring_.Add(timeMs, where, verdict, reason, text);
}

StatusSnapshot StatusServer::Snapshot(std::size_t heardLimit, bool withTraffic) {
  StatusSnapshot snapshot = source_(heardLimit);
  if (withTraffic) snapshot.traffic = ring_.Since(0);
  snapshot.http = listener_->figures();
  snapshot.http.clients = listener_->clients();
  return snapshot;
}

bool StatusServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  listener_->MarkAnswered(socket);
  ++listener_->figures().requests;
  const auto method = request.method();
  const bool head = method == QHttpServerRequest::Method::Head;
  if (method != QHttpServerRequest::Method::Get && !head) {
    Answer(socket, FormatHttpError(405, false, kAllowHeader));
    return true;
  }
  const QString path = request.url().path();
  if (path == QLatin1String("/") || path == QLatin1String("/index.html")) {
    Answer(socket, FormatHttpResponse(200, "text/html; charset=utf-8", StatusPageHtml(), head,
                                      kPageHeaders));
  } else if (path == QLatin1String("/status.json")) {
    const QByteArray given = request.query().queryItemValue(QStringLiteral("limit")).toUtf8();
    const auto limit = ParseHeardLimit(View(given), kDefaultHeardLimit);
    if (!limit) {
      Answer(socket, FormatHttpError(400, head));
      return true;
    }
    Answer(socket, FormatHttpResponse(200, "application/json",
                                      StatusJson(Snapshot(*limit, true)), head));
  } else if (path == QLatin1String("/metrics")) {
    Answer(socket, FormatHttpResponse(200, "text/plain; version=0.0.4; charset=utf-8",
                                      PrometheusText(Snapshot(0, false)), head));
  } else if (path == QLatin1String("/favicon.ico")) {
    // Browsers ask for it on their own; no icon, and no error in their log.
    Answer(socket, FormatHttpResponse(204, "image/x-icon", "", head));
  } else if (path == QLatin1String("/events")) {
    if (head) {
      Answer(socket, FormatHttpResponse(200, "text/event-stream", "", true));
    } else {
      StartStream(request, socket);
    }
  } else {
    Answer(socket, FormatHttpError(404, head));
  }
  return true;
}

void StatusServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  Answer(socket, FormatHttpError(404, request.method() == QHttpServerRequest::Method::Head));
}

void StatusServer::Answer(QTcpSocket* socket, const std::string& bytes) {
  socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
  socket->disconnectFromHost();
}

void StatusServer::StartStream(const QHttpServerRequest& request, QTcpSocket* socket) {
  listener_->MarkStreaming(socket);
  // The kernel's own buffer for a stream is kept small: on loopback it would
  // otherwise grow to megabytes, and a client that stopped reading would be
  // noticed (by the backlog bound below) only after the station had queued
  // that much for it.
  socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kStreamSendBuffer);
  // A page that reconnects says what it saw last; a new one gets the whole ring.
  std::uint64_t seen = 0;
  if (const auto id = ParseHeardLimit(View(request.value("Last-Event-ID")), 0)) seen = *id;
  std::string bytes = EventStreamHead();
  const std::vector<StatusTraffic> backlog = ring_.Since(seen);
  if (!backlog.empty()) {
    bytes += FormatSseEvent("traffic", TrafficJson(backlog), backlog.back().seq);
  }
  bytes += FormatSseEvent("status", StatusJson(Snapshot(kStreamHeardLimit, false)));
  if (WriteToStream(socket, bytes)) streams_.emplace_back(socket);
}

bool StatusServer::WriteToStream(QTcpSocket* socket, const std::string& bytes) {
  if (!socket || socket->state() != QAbstractSocket::ConnectedState) return false;
  if (socket->bytesToWrite() > kMaxStreamBacklog) {
    ++listener_->figures().droppedSlowReader;
    socket->abort();
    return false;
  }
  socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
  return true;
}

void StatusServer::SendToStreams(const std::string& bytes) {
  std::erase_if(streams_, [&](const QPointer<QTcpSocket>& s) { return !WriteToStream(s, bytes); });
}

void StatusServer::FlushTraffic() {
  const std::uint64_t last = ring_.lastSeq();
  if (last == sentSeq_) return;
  if (!streams_.empty()) {
    SendToStreams(FormatSseEvent("traffic", TrafficJson(ring_.Since(sentSeq_)), last));
  }
  sentSeq_ = last;
}

void StatusServer::Tick() {
  listener_->Tick();
  FlushTraffic();
  std::erase_if(streams_, [](const QPointer<QTcpSocket>& s) {
    return !s || s->state() != QAbstractSocket::ConnectedState;
  });
  if (streams_.empty()) return;
  SendToStreams(FormatSseEvent("status", StatusJson(Snapshot(kStreamHeardLimit, false))));
}

}  // namespace kelvarin
