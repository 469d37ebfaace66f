#include "sim/SoakRunner.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "packet/Crc32.h"
#include "sim/BlastRunner.h"
#include "sim/SimEngine.h"

namespace kelvarin::sim {
namespace {

constexpr std::string_view kMarker = ">kelvarin-sim soak #";
constexpr std::string_view kDestination = "APRS";
constexpr int kTickMs = 1;
// The rate timer catches up at most this many frames per tick, so a stalled
// process does not flood the station when it wakes.
constexpr std::int64_t kMaxBurst = 1000;
constexpr int kMaxMistakesShown = 20;
constexpr double kNsPerUs = 1000.0;
constexpr double kNsPerSecond = 1e9;
constexpr std::int64_t kNsPerSecondInt = 1'000'000'000;
constexpr int kSourceSsids = 15;

// Heard paths and what a WIDEn-N digipeater called N0CALL-10 with the
// default limits sends on; an empty `sent` means it stays silent. The table
// is walked in turn, one row per new frame.
struct SoakPath {
  std::string_view heard;
  std::string_view sent;
  bool fromStation = false;  // the station's own call as source: never repeated
};

constexpr SoakPath kSoakPaths[] = {
    {"WIDE2-2", "WIDE2-1"},
    {"WIDE1-1", "WIDE1*"},
    {"WIDE1-1,WIDE2-1", "WIDE1*,WIDE2-1"},
    {"N0OTHR*,WIDE2-1", "N0OTHR*,WIDE2*"},
    {"RELAY,WIDE2-1", "N0CALL-10*,WIDE2-1"},
    {"WIDE3-3", "N0CALL-10*,QRT*"},  // beyond the WIDEn-N limit of 2: trapped
    {"WIDE7-7", "N0CALL-10*,QRT*"},  // beyond 3 hops: trapped
    {"", ""},                        // no path
    {"N0OTHR*,WIDE2*", ""},          // nothing left to use
    {"TRACE3-3", ""},                // TRACEn-N is off
    {"WIDE2-2", "", true},
    {"WIDE2-2", "WIDE2-1"},
};

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::uint32_t ContentCrc(const Tnc2Frame& frame) {
  ClsCrc32 crc;
  crc.Add(Bytes(frame.source));
  crc.Add(Bytes(frame.destination));
  crc.Add(Bytes(frame.info));
  return crc.Value();
}

std::string Head(std::string_view source, std::string_view path) {
  std::string text(source);
  text += '>';
  text += kDestination;
  if (!path.empty()) {
    text += ',';
    text += path;
  }
  text += ':';
  return text;
}

}  // namespace

SoakFrame MakeSoakFrame(std::uint64_t sequence) {
  const SoakPath& row = kSoakPaths[sequence % std::size(kSoakPaths)];
  const std::string source = row.fromStation
                                 ? std::string(kSoakStationCall)
                                 : "N0SOAK-" + std::to_string(1 + sequence % kSourceSsids);
  const std::string info = std::string(kMarker) + std::to_string(sequence);
  SoakFrame frame;
  frame.heard = *ParseTnc2(Head(source, row.heard) + info);
  if (!row.sent.empty()) frame.expected = Head(source, row.sent) + info;
  return frame;
}

std::string FormatSoakResult(const SoakResult& r, bool final) {
  char text[512];
  std::snprintf(text, sizeof text,
                "soak%s: %llu heard (%llu duplicates) in %.0f s, %llu to digipeat: %llu right, "
                "%llu wrong, %llu lost; %llu other transmissions, %llu skipped",
                final ? "" : " progress", static_cast<unsigned long long>(r.heard),
                static_cast<unsigned long long>(r.duplicates), r.seconds,
                static_cast<unsigned long long>(r.toDigipeat),
                static_cast<unsigned long long>(r.right), static_cast<unsigned long long>(r.wrong),
                static_cast<unsigned long long>(r.lost), static_cast<unsigned long long>(r.other),
                static_cast<unsigned long long>(r.skipped));
  std::string line = text;
  if (final) {
    std::snprintf(text, sizeof text, "; latency median %.1f us, p99 %.1f us", r.medianUs, r.p99Us);
    line += text;
  }
  return line;
}

SoakRunner::SoakRunner(SimEngine& engine, SoakOptions options, QObject* parent)
    : QObject(parent), engine_(engine), options_(options) {
  tick_.setTimerType(Qt::PreciseTimer);
  tick_.setInterval(kTickMs);
  connect(&tick_, &QTimer::timeout, this, &SoakRunner::OnTick);
  connect(&engine_, &SimEngine::FrameTransmitted, this, &SoakRunner::OnTransmitted);
}

void SoakRunner::Start() {
  if (running_) return;
  running_ = true;
  portCount_ = std::max(1, engine_.portCount());
  lastOnPort_.assign(static_cast<std::size_t>(portCount_), {});
  haveLast_.assign(static_cast<std::size_t>(portCount_), false);
  recentCrcs_.assign(static_cast<std::size_t>(portCount_), {});
  clock_.start();
  tick_.start();
}

SoakResult SoakRunner::result() const {
  SoakResult r = counts_;
  r.seconds = static_cast<double>(lastSendNs_) / kNsPerSecond;
  return r;
}

void SoakRunner::OnTick() {
  const std::int64_t now = clock_.nsecsElapsed();
  ExpireLost(now);
  if (static_cast<double>(now) < options_.durationSeconds * kNsPerSecond) {
    const auto due =
        static_cast<std::int64_t>(options_.rate * static_cast<double>(now) / kNsPerSecond) -
        static_cast<std::int64_t>(events_);
    for (std::int64_t i = 0; i < std::min(due, kMaxBurst); ++i) {
      const int port = static_cast<int>(events_ % static_cast<std::uint64_t>(portCount_));
      const bool duplicate = options_.duplicateEvery > 0 &&
                             events_ % static_cast<std::uint64_t>(options_.duplicateEvery) ==
                                 static_cast<std::uint64_t>(options_.duplicateEvery - 1) &&
                             haveLast_[static_cast<std::size_t>(port)];
      if (duplicate) {
        HearDuplicate(port);
      } else {
        HearNext(now);
      }
      ++events_;
      lastSendNs_ = now;
    }
  } else if (pending_ == 0) {
    // A last quiet second catches a late copy that should not have been sent.
    if (quietSinceNs_ < 0) quietSinceNs_ = now;
    if (now - quietSinceNs_ >= kNsPerSecondInt) Finish();
  }
  if (options_.progressSeconds > 0 &&
      static_cast<double>(now - lastProgressNs_) >= options_.progressSeconds * kNsPerSecond) {
    lastProgressNs_ = now;
    emit Progress(result());
  }
  if (now - lastPruneNs_ >= kNsPerSecondInt) {
    lastPruneNs_ = now;
    const auto window = static_cast<std::int64_t>(options_.checksumWindowSeconds * kNsPerSecond);
    for (auto& crcs : recentCrcs_) {
      std::erase_if(crcs, [&](const auto& entry) { return now - entry.second > window; });
    }
  }
}

bool SoakRunner::ChecksumClashes(int port, std::uint32_t crc, std::int64_t nowNs) {
  auto& crcs = recentCrcs_[static_cast<std::size_t>(port)];
  const auto window = static_cast<std::int64_t>(options_.checksumWindowSeconds * kNsPerSecond);
  if (auto it = crcs.find(crc); it != crcs.end() && nowNs - it->second <= window) return true;
  crcs[crc] = nowNs;
  return false;
}

void SoakRunner::HearNext(std::int64_t nowNs) {
  const int port = static_cast<int>(events_ % static_cast<std::uint64_t>(portCount_));
  for (;;) {
    const std::uint64_t sequence = state_.size();
    SoakFrame frame = MakeSoakFrame(sequence);
    sentAtNs_.push_back(nowNs);
    portOf_.push_back(static_cast<std::uint8_t>(port));
    if (ChecksumClashes(port, ContentCrc(frame.heard), nowNs)) {
      state_.push_back(State::Skipped);
      ++counts_.skipped;
      continue;
    }
    if (frame.expected.empty()) {
      state_.push_back(State::Silent);
    } else {
      state_.push_back(State::Pending);
      ++pending_;
      ++counts_.toDigipeat;
    }
    ++counts_.heard;
    engine_.Hear(port, frame.heard);
    lastOnPort_[static_cast<std::size_t>(port)] = std::move(frame.heard);
    haveLast_[static_cast<std::size_t>(port)] = true;
    return;
  }
}

void SoakRunner::HearDuplicate(int port) {
  const Tnc2Frame& original = lastOnPort_[static_cast<std::size_t>(port)];
  const bool asNeighbour = (events_ / static_cast<std::uint64_t>(options_.duplicateEvery)) % 2 == 0;
  ++counts_.heard;
  ++counts_.duplicates;
  engine_.Hear(port, asNeighbour ? RepeatAsNeighbour(original, "N0DIGI") : original);
}

void SoakRunner::Wrong(const QString& why) {
  ++counts_.wrong;
  if (counts_.wrong <= static_cast<std::uint64_t>(kMaxMistakesShown)) emit Mistake(why);
}

void SoakRunner::OnTransmitted(int port, const QByteArray& tnc2) {
  if (!running_) return;
  const qsizetype at = tnc2.indexOf(QByteArray::fromRawData(kMarker.data(), kMarker.size()));
  if (at < 0) {
    ++counts_.other;
    return;
  }
  std::uint64_t sequence = 0;
  const char* digits = tnc2.constData() + at + kMarker.size();
  const char* end = tnc2.constData() + tnc2.size();
  const auto [stop, ec] = std::from_chars(digits, end, sequence);
  const QString text = QString::fromLatin1(tnc2);
  if (ec != std::errc() || stop != end || sequence >= state_.size()) {
    Wrong("not a frame that was heard: " + text);
    return;
  }
  State& state = state_[sequence];
  switch (state) {
    case State::Skipped:
      Wrong("not a frame that was heard: " + text);
      return;
    case State::Silent:
      Wrong("sent on although it must not be: " + text);
      return;
    case State::Done:
      Wrong("sent on twice: " + text);
      return;
    case State::Pending:
      break;
  }
  const std::int64_t now = clock_.nsecsElapsed();
  const SoakFrame expected = MakeSoakFrame(sequence);
  if (port != portOf_[sequence] || tnc2.toStdString() != expected.expected) {
    Wrong(QStringLiteral("port %1 %2, expected port %3 %4")
              .arg(port)
              .arg(text)
              .arg(portOf_[sequence])
              .arg(QString::fromStdString(expected.expected)));
  } else {
    ++counts_.right;
    latenciesUs_.push_back(static_cast<double>(now - sentAtNs_[sequence]) / kNsPerUs);
  }
  state = State::Done;
  --pending_;
}

void SoakRunner::ExpireLost(std::int64_t nowNs) {
  const auto timeout = static_cast<std::int64_t>(options_.lossTimeoutSeconds * kNsPerSecond);
  while (oldestOpen_ < state_.size()) {
    State& state = state_[oldestOpen_];
    if (state == State::Pending) {
      if (nowNs - sentAtNs_[oldestOpen_] < timeout) break;
      // Counted once; a copy that still comes later shows as "sent on twice".
      state = State::Done;
      ++counts_.lost;
      --pending_;
      if (counts_.lost <= static_cast<std::uint64_t>(kMaxMistakesShown)) {
        emit Mistake(
            QStringLiteral("lost: %1")
                .arg(QString::fromStdString(FormatTnc2(MakeSoakFrame(oldestOpen_).heard))));
      }
    }
    ++oldestOpen_;
  }
}

void SoakRunner::Finish() {
  tick_.stop();
  running_ = false;
  SoakResult r = result();
  BlastResult latency;
  SummariseLatencies(latenciesUs_, latency);
  r.medianUs = latency.medianUs;
  r.p99Us = latency.p99Us;
  emit Finished(r);
}

}  // namespace kelvarin::sim
