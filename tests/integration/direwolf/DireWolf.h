#pragma once

// A real packet engine for integration tests: runs the soundcard TNC program
// `direwolf` with its receiver fed from our own pipe and its transmitter
// writing to the null audio device, so frames are "heard" exactly when a test
// chooses and frames sent for transmission leave no sound anywhere.
//
//   DireWolf dw;
//   if (const QString missing = DireWolf::MissingTools(); !missing.isEmpty()) GTEST_SKIP() <<
//   missing; ASSERT_TRUE(dw.Start({"N0CALL-9>APRS,WIDE2-2:>hello"})) << dw.error();
//   client.Connect(dw.agwPort(), ...);          // engine API on 127.0.0.1
//   ... client sends 'm' and 'k' ...
//   ASSERT_TRUE(dw.WaitForLog(DireWolf::kRawRequestSeen, 20000));  // direwolf took the 'k'
//   ASSERT_TRUE(dw.Feed());                      // now the packet is heard
//   ...
//   dw.WaitForLog("[0L] N0CALL-9>APRS,WIDE2-1:>hello", 20000);    // it transmitted
//   dw.Stop();                                   // also done by the destructor
//
// Audio is made by `gen_packets` when Start() or Feed(packets) is called and is
// held back until Feed(): a frame heard before the client asked for raw frames
// is never reported to it. direwolf decodes piped audio faster than real time,
// so a fed frame reaches the clients within milliseconds.
//
// The configuration is the one shipped for operators (packaging/direwolf.conf),
// with only the sound card, the engine port and MYCALL replaced, so its
// channel access (TXDELAY, PERSIST, SLOTTIME) is what the tests see.
//
// Every instance has its own temporary directory (config, audio, log) and its
// own free engine port, so tests may run in parallel. A QCoreApplication must
// exist while an instance is used.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace kelvarin::test {

struct DireWolfOptions {
  // direwolf needs a station call to transmit at all; frames sent raw keep their own calls.
  QString myCall = QStringLiteral("N0TEST");
  // Logs every engine API unit in both directions (direwolf's "-d a"), which is
  // how a test learns that a client it does not control has sent 'k'.
  bool logEngineApi = true;
  // Bound on starting direwolf and on each wait inside Start() and Feed().
  int timeoutMs = 20000;
};

class DireWolf {
 public:
  // Sample rate of the audio we make and of direwolf's receiver.
  static constexpr int kSampleRate = 44100;
  // Log line written (with logEngineApi) when a client has asked for raw frames.
  static constexpr const char* kRawRequestSeen = "Activate reception of Frames in raw format";
  // Log line written (with logEngineApi) when a client has asked for monitor text.
  static constexpr const char* kMonitorRequestSeen = "Enable Reception of Monitoring Frames";

  // Empty when direwolf and gen_packets can be run, otherwise a sentence
  // naming what is missing, fit for a skip message.
  static QString MissingTools();

  // packaging/direwolf.conf of the source tree: the configuration every
  // instance runs with, its sound card, engine port and MYCALL replaced.
  static QString ShippedConfigPath();

  explicit DireWolf(DireWolfOptions options = {});
  ~DireWolf();
  DireWolf(const DireWolf&) = delete;
  DireWolf& operator=(const DireWolf&) = delete;

  // Makes the audio for `packets` (TNC2 monitor lines such as
  // "N0CALL-9>APRS,WIDE2-2:>hello"), writes the config, starts direwolf on a
  // free engine port and returns once it accepts clients. The audio is not fed.
  bool Start(const QStringList& packets = {});
  // The engine API port on 127.0.0.1; 0 before a successful Start().
  quint16 agwPort() const { return agwPort_; }

  // Makes and holds the audio of `packets` for the next Feed(), so a
  // measurement can start its clock when the audio goes in, not before
  // gen_packets has run.
  bool Hold(const QStringList& packets);

  // Feeds the audio prepared by Start() or Hold() (once), or the audio of `packets`.
  bool Feed();
  bool Feed(const QStringList& packets);

  // Waits until direwolf's console output contains `text` (from its start).
  bool WaitForLog(const QString& text, int timeoutMs) const;
  // Everything direwolf printed so far, stdout and stderr merged.
  QString log() const;
  // What went wrong in the last failed call, with the log where it helps.
  QString error() const { return error_; }

  // Ends direwolf: end of input first (it exits by itself), then signals.
  void Stop();
  bool running() const;

 private:
  bool MakeAudio(const QStringList& packets, QByteArray& samples);
  bool WriteConfig(quint16 port);
  bool Launch(quint16 port);
  bool Fail(const QString& what);

  DireWolfOptions options_;
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QProcess> process_;
  QByteArray heldAudio_;
  quint16 agwPort_ = 0;
  int audioFiles_ = 0;
  QString error_;
};

}  // namespace kelvarin::test
