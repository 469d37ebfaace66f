#pragma once

// Blast mode: the simulator hears a stream of distinct WIDE2-2 frames on one
// port and times how long each takes to come back digipeated ('K' from the
// station, matched by its information field). With a rate, frames are heard
// at that rate; with rate 0, as fast as the station answers, keeping
// `window` frames in flight.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvarin::sim {

class SimEngine;

struct BlastOptions {
  double rate = 0;  // frames per second; 0 = as fast as the station answers
  double durationSeconds = 10;
  int window = 32;  // frames in flight when rate is 0
  int port = 0;
  // A frame not back after this long counts as lost.
  double lossTimeoutSeconds = 1;
};

struct BlastResult {
  std::uint64_t sent = 0;
  std::uint64_t returned = 0;
  std::uint64_t lost = 0;
  double seconds = 0;
  double framesPerSecond = 0;  // returned frames over the sending time
  double medianUs = 0;
  double p99Us = 0;
};

// Median and 99th percentile (nearest rank) of latencies in microseconds;
// the vector is sorted in place.
void SummariseLatencies(std::vector<double>& latenciesUs, BlastResult& result);
std::string FormatBlastResult(const BlastResult& result);

class BlastRunner : public QObject {
  Q_OBJECT

 public:
  BlastRunner(SimEngine& engine, BlastOptions options, QObject* parent = nullptr);

  void Start();
  bool running() const { return running_; }

 signals:
  void Finished(const kelvarin::sim::BlastResult& result);

 private:
  void SendNext();
  void OnTick();
  void OnTransmitted(const QByteArray& tnc2);
  void ExpireLost(std::int64_t nowNs);
  void Finish();
  bool Sending(std::int64_t nowNs) const;

  SimEngine& engine_;
  BlastOptions options_;
  QTimer tick_;
  QElapsedTimer clock_;
  std::vector<std::int64_t> sentAtNs_;  // per sequence number; -1 once resolved
  std::size_t oldestOpen_ = 0;
  std::uint64_t inFlight_ = 0;
  std::uint64_t lost_ = 0;
  std::int64_t lastSendNs_ = 0;
  std::vector<double> latenciesUs_;
  bool running_ = false;
};

}  // namespace kelvarin::sim
