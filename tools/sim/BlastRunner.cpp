#include "sim/BlastRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "sim/SimEngine.h"

namespace kelvarin::sim {
namespace {

// Marks our frames in the information field; the number after it makes every
// frame distinct so the station's duplicate table lets each one through.
constexpr std::string_view kMarker = ">kelvarin-sim blast #";
constexpr int kTickMs = 1;
// The rate timer catches up at most this many frames per tick, so a stalled
// process does not flood the station when it wakes.
constexpr std::int64_t kMaxBurst = 1000;
constexpr double kNsPerUs = 1000.0;
constexpr double kNsPerSecond = 1e9;

Tnc2Frame BlastFrame(std::uint64_t sequence) {
  Tnc2Frame frame;
  frame.source = "N0BLST";
  frame.destination = "APRS";
  frame.path.push_back({"WIDE2-2", false});
  frame.info = std::string(kMarker) + std::to_string(sequence);
  return frame;
}

}  // namespace

void SummariseLatencies(std::vector<double>& latenciesUs, BlastResult& result) {
  if (latenciesUs.empty()) return;
  std::sort(latenciesUs.begin(), latenciesUs.end());
  const auto rank = [&](double fraction) {
    const auto index =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(latenciesUs.size())));
    return latenciesUs[std::clamp<std::size_t>(index, 1, latenciesUs.size()) - 1];
  };
  result.medianUs = rank(0.5);
  result.p99Us = rank(0.99);
}

std::string FormatBlastResult(const BlastResult& result) {
  char text[256];
  std::snprintf(text, sizeof text,
                "blast: %llu sent, %llu digipeated, %llu lost in %.2f s: %.0f frames/s, "
                "latency median %.1f us, p99 %.1f us",
                static_cast<unsigned long long>(result.sent),
                static_cast<unsigned long long>(result.returned),
                static_cast<unsigned long long>(result.lost), result.seconds,
                result.framesPerSecond, result.medianUs, result.p99Us);
  return text;
}

BlastRunner::BlastRunner(SimEngine& engine, BlastOptions options, QObject* parent)
    : QObject(parent), engine_(engine), options_(options) {
  tick_.setTimerType(Qt::PreciseTimer);
  tick_.setInterval(kTickMs);
  connect(&tick_, &QTimer::timeout, this, &BlastRunner::OnTick);
  connect(&engine_, &SimEngine::FrameTransmitted, this,
          [this](int, const QByteArray& tnc2) { OnTransmitted(tnc2); });
}

void BlastRunner::Start() {
  if (running_) return;
  running_ = true;
  clock_.start();
  if (options_.rate <= 0) {
    for (int i = 0; i < std::max(1, options_.window); ++i) SendNext();
  }
  tick_.start();
}

bool BlastRunner::Sending(std::int64_t nowNs) const {
  return static_cast<double>(nowNs) < options_.durationSeconds * kNsPerSecond;
}

void BlastRunner::SendNext() {
  const std::uint64_t sequence = sentAtNs_.size();
  const std::int64_t now = clock_.nsecsElapsed();
  sentAtNs_.push_back(now);
  lastSendNs_ = now;
  ++inFlight_;
  engine_.Hear(options_.port, BlastFrame(sequence));
}

void BlastRunner::OnTick() {
  const std::int64_t now = clock_.nsecsElapsed();
  ExpireLost(now);
  if (Sending(now)) {
    if (options_.rate > 0) {
      const auto due =
          static_cast<std::int64_t>(options_.rate * static_cast<double>(now) / kNsPerSecond) -
          static_cast<std::int64_t>(sentAtNs_.size());
      for (std::int64_t i = 0; i < std::min(due, kMaxBurst); ++i) SendNext();
    } else {
      // Lost frames free their place in the window.
      while (inFlight_ < static_cast<std::uint64_t>(std::max(1, options_.window))) SendNext();
    }
  } else if (inFlight_ == 0) {
    Finish();
  }
}

void BlastRunner::OnTransmitted(const QByteArray& tnc2) {
  if (!running_) return;
  const qsizetype colon = tnc2.indexOf(':');
  if (colon < 0) return;
  const std::string_view info(tnc2.constData() + colon + 1,
                              static_cast<std::size_t>(tnc2.size() - colon - 1));
  if (!info.starts_with(kMarker)) return;
  std::uint64_t sequence = 0;
  const char* digits = info.data() + kMarker.size();
  const auto [end, ec] = std::from_chars(digits, info.data() + info.size(), sequence);
  if (ec != std::errc() || end != info.data() + info.size() || sequence >= sentAtNs_.size() ||
      sentAtNs_[sequence] < 0) {
    return;  // not ours, or a second copy of one already counted
  }
  const std::int64_t now = clock_.nsecsElapsed();
  latenciesUs_.push_back(static_cast<double>(now - sentAtNs_[sequence]) / kNsPerUs);
  sentAtNs_[sequence] = -1;
  --inFlight_;
  if (options_.rate <= 0 && Sending(now)) SendNext();
}

void BlastRunner::ExpireLost(std::int64_t nowNs) {
  const auto timeout = static_cast<std::int64_t>(options_.lossTimeoutSeconds * kNsPerSecond);
  while (oldestOpen_ < sentAtNs_.size()) {
    const std::int64_t sentAt = sentAtNs_[oldestOpen_];
    if (sentAt >= 0) {
      if (nowNs - sentAt < timeout) break;
      sentAtNs_[oldestOpen_] = -1;
      ++lost_;
      --inFlight_;
    }
    ++oldestOpen_;
  }
}

void BlastRunner::Finish() {
  tick_.stop();
  running_ = false;
  BlastResult result;
  result.sent = sentAtNs_.size();
  result.returned = latenciesUs_.size();
  result.lost = lost_;
  result.seconds = static_cast<double>(lastSendNs_) / kNsPerSecond;
  if (result.seconds > 0) {
    result.framesPerSecond = static_cast<double>(result.returned) / result.seconds;
  }
  SummariseLatencies(latenciesUs_, result);
  emit Finished(result);
}

}  // namespace kelvarin::sim
