#include "sim/SimApp.h"

#include <QCoreApplication>
#include <cstdio>

namespace kelvarin::sim {
namespace {

constexpr int kScriptTickMs = 50;

// Lines that other programs read while we run are flushed at once.
void PrintLine(const QByteArray& line) {
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void PrintError(const QString& text) {
  std::fprintf(stderr, "kelvarin-sim: %s\n", qPrintable(text));
}

QString DefaultDescription(int port) {
  return QStringLiteral("Port%1 simulated radio").arg(port + 1);
}

}  // namespace

SimApp::SimApp(SimOptions options) : options_(std::move(options)) {
  scriptTimer_.setInterval(kScriptTickMs);
  connect(&scriptTimer_, &QTimer::timeout, this, &SimApp::PlayScript);
}

SimApp::~SimApp() = default;

bool SimApp::Start() {
  if (!LoadScript()) return false;
  if (!options_.logFile.isEmpty()) {
    log_.setFileName(options_.logFile);
    if (!log_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      PrintError("cannot write " + options_.logFile + ": " + log_.errorString());
      return false;
    }
  }
  return StartEngine() && StartAprsIs();
}

bool SimApp::LoadScript() {
  if (options_.scriptFile.isEmpty()) return true;
  QFile file(options_.scriptFile);
  if (!file.open(QIODevice::ReadOnly)) {
    PrintError("cannot read " + options_.scriptFile + ": " + file.errorString());
    return false;
  }
  const QByteArray text = file.readAll();
  std::string error;
  auto entries = ParseScript(
      std::string_view(text.constData(), static_cast<std::size_t>(text.size())), &error);
  if (!entries) {
    PrintError(options_.scriptFile + ": " + QString::fromStdString(error));
    return false;
  }
  for (const ScriptEntry& entry : *entries) {
    if (entry.port >= options_.ports) {
      PrintError(QStringLiteral("%1: line %2: there is no port %3")
                     .arg(options_.scriptFile)
                     .arg(entry.lineNumber)
                     .arg(entry.port));
      return false;
    }
  }
  script_.emplace(std::move(*entries));
  return true;
}

bool SimApp::StartEngine() {
  for (int port = 0; port < options_.ports; ++port) {
    engine_.AddPort(port < options_.portDescriptions.size()
                        ? options_.portDescriptions[port].toStdString()
                        : DefaultDescription(port).toStdString());
  }
  const QHostAddress address(options_.listenAddress);
  if (address.protocol() != QAbstractSocket::IPv4Protocol) {
    PrintError("--listen wants an IPv4 address, not " + options_.listenAddress);
    return false;
  }
  if (!engine_.Listen(static_cast<quint16>(options_.enginePort), address)) {
    PrintError(QStringLiteral("cannot listen on %1:%2: %3")
                   .arg(options_.listenAddress)
                   .arg(options_.enginePort)
                   .arg(engine_.errorString()));
    return false;
  }
  engine_.SetEchoDelay(options_.echoDelayMs, options_.echoCall.toStdString());
  connect(&engine_, &SimEngine::Notice, this, [](const QString& text) { PrintError(text); });
  connect(&engine_, &SimEngine::ClientConnected, this, [] { PrintError("client connected"); });
  connect(&engine_, &SimEngine::ClientDisconnected, this, [] { PrintError("client gone"); });
  connect(&engine_, &SimEngine::RawFramesRequested, this, &SimApp::OnRawFramesRequested);
  connect(&engine_, &SimEngine::FrameTransmitted, this, [this](int port, const QByteArray& tnc2) {
    WriteRecord("TX port " + QByteArray::number(port) + " " + tnc2);
  });
  if (options_.soak) {
    StartSoak();
  } else if (options_.blast) {
    // Tens of thousands of frames a second: no record kept, none printed
    // unless a log file was asked for, and the log is not flushed per line.
    engine_.SetRecordTransmissions(false);
    flushEachLine_ = false;
    BlastOptions blast;
    blast.rate = options_.blastRate;
    blast.durationSeconds = options_.durationSeconds;
    blast.window = options_.blastWindow;
    blast.port = options_.blastPort;
    blast_ = std::make_unique<BlastRunner>(engine_, blast);
    connect(blast_.get(), &BlastRunner::Finished, this, [this](const BlastResult& result) {
      PrintLine(QByteArray::fromStdString(FormatBlastResult(result)));
      exitCode_ = result.returned > 0 ? 0 : 1;
      QCoreApplication::exit(exitCode_);
    });
  } else {
    connect(&engine_, &SimEngine::FrameHeard, this, [](int port, const QByteArray& tnc2) {
      PrintError(QStringLiteral("heard on port %1: %2").arg(port).arg(QString::fromLatin1(tnc2)));
    });
  }
  const int ports = engine_.portCount();
  PrintLine(QStringLiteral("kelvarin-sim: engine API on %1:%2 (%3 radio port%4)")
                .arg(options_.listenAddress)
                .arg(engine_.serverPort())
                .arg(ports)
                .arg(ports == 1 ? "" : "s")
                .toUtf8());
  return true;
}

void SimApp::StartSoak() {
  // A thousand frames a second for minutes: no record kept, none printed
  // unless a log file was asked for.
  engine_.SetRecordTransmissions(false);
  flushEachLine_ = false;
  SoakOptions soak;
  soak.rate = options_.soakRate;
  soak.durationSeconds = options_.durationSeconds;
  soak_ = std::make_unique<SoakRunner>(engine_, soak);
  connect(soak_.get(), &SoakRunner::Mistake, this, [](const QString& text) { PrintError(text); });
  connect(soak_.get(), &SoakRunner::Progress, this, [this](const SoakResult& result) {
    PrintLine(QByteArray::fromStdString(FormatSoakResult(result, false)) + FeedCount());
  });
  connect(soak_.get(), &SoakRunner::Finished, this, [this](const SoakResult& result) {
    PrintLine(QByteArray::fromStdString(FormatSoakResult(result, true)) + FeedCount());
    exitCode_ = result.right > 0 && result.wrong == 0 && result.lost == 0 ? 0 : 1;
    QCoreApplication::exit(exitCode_);
  });
}

QByteArray SimApp::FeedCount() const {
  if (!aprsIs_) return {};
  return "; " + QByteArray::number(static_cast<qulonglong>(aprsIs_->feedLinesSent())) +
         " APRS-IS lines fed";
}

bool SimApp::StartAprsIs() {
  if (options_.aprsPort < 0) return true;
  aprsIs_ = std::make_unique<AprsIsServer>();
  if (!aprsIs_->Listen(static_cast<quint16>(options_.aprsPort),
                       QHostAddress(options_.listenAddress))) {
    PrintError(QStringLiteral("cannot listen for APRS-IS on %1:%2: %3")
                   .arg(options_.listenAddress)
                   .arg(options_.aprsPort)
                   .arg(aprsIs_->errorString()));
    return false;
  }
  if (!options_.aprsFeedFile.isEmpty()) {
    QFile file(options_.aprsFeedFile);
    if (!file.open(QIODevice::ReadOnly)) {
      PrintError("cannot read " + options_.aprsFeedFile + ": " + file.errorString());
      return false;
    }
    std::vector<std::string> lines;
    for (QByteArray line : file.readAll().split('\n')) {
      line = line.trimmed();
      if (!line.isEmpty()) lines.push_back(line.toStdString());
    }
    aprsIs_->SetFeed(std::move(lines), options_.aprsRate, options_.aprsLoop);
  }
  const QString verify = options_.aprsVerify;
  aprsIs_->SetVerify(verify == "always"  ? AprsIsServer::Verify::Always
                     : verify == "never" ? AprsIsServer::Verify::Never
                     : verify == "none"  ? AprsIsServer::Verify::NoAnswer
                                         : AprsIsServer::Verify::ByPasscode);
  connect(aprsIs_.get(), &AprsIsServer::LoginReceived, this,
          [](const QByteArray& line) { PrintLine("IS-LOGIN " + line); });
  connect(aprsIs_.get(), &AprsIsServer::LineReceived, this,
          [](const QByteArray& line) { PrintLine("IS-RX " + line); });
  connect(aprsIs_.get(), &AprsIsServer::FilterReceived, this,
          [](const QByteArray& filter) { PrintLine("IS-FILTER " + filter); });
  PrintLine(QStringLiteral("kelvarin-sim: APRS-IS on %1:%2")
                .arg(options_.listenAddress)
                .arg(aprsIs_->serverPort())
                .toUtf8());
  return true;
}

void SimApp::OnRawFramesRequested() {
  if (script_) {
    scriptClock_.start();
    scriptTimer_.start();
  }
  if (blast_) blast_->Start();
  if (soak_) soak_->Start();
}

void SimApp::PlayScript() {
  const double now = static_cast<double>(scriptClock_.elapsed()) / 1000.0;
  for (const DueFrame& due : script_->Advance(now)) engine_.Hear(due.port, *due.frame);
  if (script_->finished()) scriptTimer_.stop();
}

void SimApp::WriteRecord(const QByteArray& line) {
  if (!log_.isOpen()) {
    if (!options_.blast && !options_.soak) PrintLine(line);
    return;
  }
  log_.write(line + "\n");
  if (flushEachLine_) log_.flush();
}

}  // namespace kelvarin::sim
