#include "integration/direwolf/DireWolf.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <QtEndian>
#include <algorithm>

namespace kelvarin::test {
namespace {

constexpr int kBytesPerSample = 2;  // 16-bit mono
// Silence around each frame: the receiver must see idle audio after the
// closing flag before it finishes a frame, and the gap keeps frames apart.
constexpr int kLeadingSilenceMs = 200;
constexpr int kGapSilenceMs = 300;
constexpr int kTrailingSilenceMs = 500;
// A port taken by someone else between our probe and direwolf's bind is
// retried on another port.
constexpr int kPortAttempts = 5;
constexpr int kPollMs = 20;
constexpr int kExitWaitMs = 5000;

const char* const kConfigName = "direwolf.conf";
const char* const kLogName = "direwolf.log";
// direwolf keeps running without its engine port when the bind fails, so the
// log, not the process state, tells whether the port is ours.
const char* const kBindFailed = "Bind failed";

QByteArray Silence(int ms) {
  return QByteArray(DireWolf::kSampleRate * ms / 1000 * kBytesPerSample, '\0');
}

// The sample bytes of a PCM WAV file: the payload of its "data" chunk.
QByteArray WavSamples(const QByteArray& wav) {
  constexpr int kRiffHeader = 12;
  constexpr int kChunkHeader = 8;
  if (wav.size() < kRiffHeader || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") return {};
  qsizetype at = kRiffHeader;
  while (at + kChunkHeader <= wav.size()) {
    const QByteArray id = wav.mid(at, 4);
    const auto size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
    at += kChunkHeader;
    if (id == "data") return wav.mid(at, std::min<qsizetype>(size, wav.size() - at));
    at += size + (size & 1);  // chunks are padded to even length
  }
  return {};
}

quint16 FreePort() {
  // direwolf listens on every address, so the probe does too.
  QTcpServer probe;
  if (!probe.listen(QHostAddress::Any, 0)) return 0;
  return probe.serverPort();
}

}  // namespace

QString DireWolf::MissingTools() {
  QStringList missing;
  for (const char* tool : {"direwolf", "gen_packets"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
      missing << QString::fromLatin1(tool);
  }
  if (missing.isEmpty()) return {};
  return QStringLiteral("%1 not found on PATH (Debian package direwolf, see scripts/install-deps)")
      .arg(missing.join(QStringLiteral(" and ")));
}

DireWolf::DireWolf(DireWolfOptions options) : options_(std::move(options)) {}

DireWolf::~DireWolf() { Stop(); }

bool DireWolf::Fail(const QString& what) {
  error_ = what;
  return false;
}

bool DireWolf::Start(const QStringList& packets) {
  Stop();
  error_.clear();
  dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/kelvarin-direwolf-XXXXXX");
  if (!dir_->isValid()) return Fail("cannot create a temporary directory: " + dir_->errorString());
  heldAudio_.clear();
  if (!packets.isEmpty() && !MakeAudio(packets, heldAudio_)) return false;
  for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
    const quint16 port = FreePort();
    if (port == 0) return Fail("no free TCP port");
    if (!WriteConfig(port)) return false;
    if (Launch(port)) return true;
    if (!log().contains(kBindFailed)) return false;
    Stop();
  }
  return Fail(QStringLiteral("no free engine port after %1 attempts").arg(kPortAttempts));
}

bool DireWolf::MakeAudio(const QStringList& packets, QByteArray& samples) {
  samples = Silence(kLeadingSilenceMs);
  for (qsizetype i = 0; i < packets.size(); ++i) {
    const QString& packet = packets[i];
    // One run per line, the line on stdin without a newline: from a file,
    // gen_packets keeps each line's newline as the last information byte.
    const QString wavPath = dir_->filePath(QStringLiteral("packet%1.wav").arg(++audioFiles_));
    QProcess gen;
    gen.setProcessChannelMode(QProcess::MergedChannels);
    gen.start(QStringLiteral("gen_packets"),
              {"-r", QString::number(kSampleRate), "-o", wavPath, "-"});
    if (!gen.waitForStarted(options_.timeoutMs)) return Fail("gen_packets: " + gen.errorString());
    gen.write(packet.toLatin1());
    gen.closeWriteChannel();
    if (!gen.waitForFinished(options_.timeoutMs) || gen.exitCode() != 0)
      return Fail("gen_packets failed for \"" + packet + "\": " + gen.readAll());
    QFile wav(wavPath);
    if (!wav.open(QIODevice::ReadOnly)) return Fail("cannot read " + wavPath);
    const QByteArray pcm = WavSamples(wav.readAll());
    if (pcm.isEmpty()) return Fail("no audio in " + wavPath);
    if (i > 0) samples += Silence(kGapSilenceMs);
    samples += pcm;
  }
  samples += Silence(kTrailingSilenceMs);
  return true;
}

QString DireWolf::ShippedConfigPath() {
  QString source = QString::fromLocal8Bit(qgetenv("KELVARIN_SOURCE"));
#ifdef KELVARIN_SOURCE_DIR
  if (source.isEmpty()) source = QStringLiteral(KELVARIN_SOURCE_DIR);
#endif
  return source + QStringLiteral("/packaging/direwolf.conf");
}

bool DireWolf::WriteConfig(quint16 port) {
  // The configuration we ship for running beside Kelvarin, so the tests prove
  // what the operator is told to run. Only what cannot be the same here is
  // replaced: the sound card (we feed stdin and transmit into the null
  // device), the engine port (a free one per instance) and the call.
  QFile shipped(ShippedConfigPath());
  if (!shipped.open(QIODevice::ReadOnly | QIODevice::Text))
    return Fail("cannot read " + ShippedConfigPath() + ": " + shipped.errorString());
  const QList<QPair<QString, QString>> replacements = {
      {"ADEVICE", "ADEVICE stdin null"},
      {"ARATE", QStringLiteral("ARATE %1").arg(kSampleRate)},
      {"AGWPORT", QStringLiteral("AGWPORT %1").arg(port)},
      {"MYCALL", "MYCALL " + options_.myCall},
  };
  QStringList lines;
  QStringList replaced;
  for (const QString& line : QString::fromLatin1(shipped.readAll()).split('\n')) {
    const QString keyword = line.trimmed().section(' ', 0, 0).toUpper();
    auto match = std::find_if(replacements.begin(), replacements.end(),
                              [&](const auto& r) { return r.first == keyword; });
    if (match == replacements.end()) {
      lines << line;
    } else {
      lines << match->second;
      replaced << match->first;
    }
  }
  for (const auto& [keyword, line] : replacements) {
    if (!replaced.contains(keyword))
      return Fail(ShippedConfigPath() + " has no " + keyword + " line");
  }
  QFile file(dir_->filePath(kConfigName));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    return Fail("cannot write the direwolf config: " + file.errorString());
  file.write((lines.join('\n') + '\n').toLatin1());
  return true;
}

bool DireWolf::Launch(quint16 port) {
  process_ = std::make_unique<QProcess>();
  process_->setWorkingDirectory(dir_->path());
  process_->setProcessChannelMode(QProcess::MergedChannels);
  process_->setStandardOutputFile(dir_->filePath(kLogName), QIODevice::Truncate);
  QStringList args = {"-c", dir_->filePath(kConfigName), "-t", "0"};  // -t 0: no colour codes
  if (options_.logEngineApi)
    args << "-d"
         << "a";
  process_->start(QStringLiteral("direwolf"), args);
  if (!process_->waitForStarted(options_.timeoutMs))
    return Fail("direwolf did not start: " + process_->errorString());

  const QString ready =
      QStringLiteral("Ready to accept AGW client application 0 on port %1").arg(port);
  const QDeadlineTimer deadline(options_.timeoutMs);
  while (!deadline.hasExpired()) {
    const QString text = log();
    if (text.contains(ready)) {
      agwPort_ = port;
      return true;
    }
    if (text.contains(kBindFailed)) return Fail("direwolf could not bind its port:\n" + text);
    if (process_->waitForFinished(kPollMs))
      return Fail("direwolf exited while starting:\n" + log());
  }
  return Fail("direwolf did not open its engine port in time:\n" + log());
}

bool DireWolf::Feed() {
  if (heldAudio_.isEmpty())
    return Fail("no audio held: Start() was given no packets, or it was fed");
  QByteArray samples;
  samples.swap(heldAudio_);
  if (!running()) return Fail("direwolf is not running:\n" + log());
  process_->write(samples);
  const QDeadlineTimer deadline(options_.timeoutMs);
  while (process_->bytesToWrite() > 0) {
    if (deadline.hasExpired() || !process_->waitForBytesWritten(int(deadline.remainingTime())))
      return Fail("direwolf did not take its audio:\n" + log());
  }
  return true;
}

bool DireWolf::Hold(const QStringList& packets) {
  if (!dir_ || !running()) return Fail("direwolf is not running");
  return MakeAudio(packets, heldAudio_);
}

bool DireWolf::Feed(const QStringList& packets) {
  if (!dir_ || !running()) return Fail("direwolf is not running");
  if (!MakeAudio(packets, heldAudio_)) return false;
  return Feed();
}

bool DireWolf::WaitForLog(const QString& text, int timeoutMs) const {
  const QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    if (log().contains(text)) return true;
    if (deadline.hasExpired()) return false;
    QThread::msleep(kPollMs);
  }
}

QString DireWolf::log() const {
  if (!dir_) return {};
  QFile file(dir_->filePath(kLogName));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readAll());
}

bool DireWolf::running() const { return process_ && process_->state() != QProcess::NotRunning; }

void DireWolf::Stop() {
  if (running()) {
    // End of input makes direwolf exit on its own ("End of file on stdin").
    process_->closeWriteChannel();
    if (!process_->waitForFinished(kExitWaitMs)) {
      process_->terminate();
      if (!process_->waitForFinished(kExitWaitMs)) {
        process_->kill();
        process_->waitForFinished(kExitWaitMs);
      }
    }
  }
  process_.reset();
  agwPort_ = 0;
}

}  // namespace kelvarin::test
