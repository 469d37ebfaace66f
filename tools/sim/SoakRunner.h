#pragma once

// Soak mode: the simulator hears frames at a steady rate on every port, with
// a mix of paths and duplicates, and checks every frame the station sends
// back against the one it must send. The station is set up as a WIDEn-N
// digipeater (kSoakStationCall, WIDEN on, the other rule settings at their
// defaults: WIDEn-N limit 2, at most 3 hops, RELAY substituted), so the
// expected rewrite of each path is fixed (kSoakPaths in SoakRunner.cpp).
//
//   SoakRunner soak(engine, {.rate = 1000, .durationSeconds = 600});
//   connect(&soak, &SoakRunner::Progress, ...);   // once a minute
//   connect(&soak, &SoakRunner::Finished, ...);
//   soak.Start();                                 // once the station asked for raw frames

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sim/Tnc2Frame.h"

namespace kelvarin::sim {

class SimEngine;

inline constexpr std::string_view kSoakStationCall = "N0CALL-10";

struct SoakOptions {
  double rate = 1000;  // frames heard per second, all ports together
  double durationSeconds = 600;
  // Every this many heard frames, one is a copy of a frame heard just before
  // on the same port (as sent on by a neighbour, or exactly as heard).
  int duplicateEvery = 5;
  // A frame that must be digipeated and is not back after this long is lost.
  double lossTimeoutSeconds = 5;
  // The station's duplicate time plus a margin: a new frame whose checksum
  // equals one heard on its port within this time would rightly be taken for
  // a duplicate, so the simulator skips it instead.
  double checksumWindowSeconds = 30;
  double progressSeconds = 60;
};

struct SoakResult {
  std::uint64_t heard = 0;       // every frame heard, duplicates included
  std::uint64_t duplicates = 0;  // of those, copies of an earlier frame
  std::uint64_t toDigipeat = 0;  // frames the station must send on
  std::uint64_t right = 0;       // sent on exactly as expected
  std::uint64_t wrong = 0;       // sent on changed, on another port, twice, or not due
  std::uint64_t lost = 0;        // due but not back in time
  std::uint64_t other = 0;       // transmissions that are no soak frame (gated lines)
  std::uint64_t skipped = 0;     // frames not sent for a checksum clash
  double seconds = 0;
  double medianUs = 0;
  double p99Us = 0;
};

std::string FormatSoakResult(const SoakResult& result, bool final);

// The frame heard for `sequence` and the text the station must send for it
// (empty when it must stay silent). Public for the simulator's own tests.
struct SoakFrame {
  Tnc2Frame heard;
  std::string expected;
};
SoakFrame MakeSoakFrame(std::uint64_t sequence);

class SoakRunner : public QObject {
  Q_OBJECT

 public:
  SoakRunner(SimEngine& engine, SoakOptions options, QObject* parent = nullptr);

  void Start();
  bool running() const { return running_; }
  SoakResult result() const;

 signals:
  void Progress(const kelvarin::sim::SoakResult& result);
  void Finished(const kelvarin::sim::SoakResult& result);
  // The first few wrong transmissions, for a person to read.
  void Mistake(const QString& text);

 private:
  enum class State : std::uint8_t { Skipped, Silent, Pending, Done };

  void OnTick();
  void HearNext(std::int64_t nowNs);
  void HearDuplicate(int port);
  bool ChecksumClashes(int port, std::uint32_t crc, std::int64_t nowNs);
  void OnTransmitted(int port, const QByteArray& tnc2);
  void Wrong(const QString& why);
  void ExpireLost(std::int64_t nowNs);
  void Finish();

  SimEngine& engine_;
  SoakOptions options_;
  int portCount_ = 1;
  QTimer tick_;
  QElapsedTimer clock_;
  std::uint64_t events_ = 0;  // heard frames so far, duplicates included
  std::vector<State> state_;  // per sequence number
  std::vector<std::int64_t> sentAtNs_;
  std::vector<std::uint8_t> portOf_;
  std::size_t oldestOpen_ = 0;
  std::uint64_t pending_ = 0;
  std::vector<Tnc2Frame> lastOnPort_;
  std::vector<bool> haveLast_;
  std::vector<std::unordered_map<std::uint32_t, std::int64_t>> recentCrcs_;
  std::int64_t lastPruneNs_ = 0;
  std::int64_t lastProgressNs_ = 0;
  std::int64_t lastSendNs_ = 0;
  std::int64_t quietSinceNs_ = -1;
  std::vector<double> latenciesUs_;
  SoakResult counts_;
  bool running_ = false;
};

}  // namespace kelvarin::sim
