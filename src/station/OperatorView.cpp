/*
 * Turns each decision the station core reports into counters, heard-list updates and, when any
 * sink is attached, a verdict line passed to every sink. Per-port counters, heard lists and port
 * names grow together in SetPortCount, so a port index is checked against counters_.ports or
 * heard_ before any of them is used. Verdict and traffic texts are built in the one text_ buffer,
 * cleared before each use. Traffic calls return at once unless some sink asked for traffic, and
 * SecondTick logs a counter summary at the set minute interval.
 */
#include "station/OperatorView.h"

#include <algorithm>

#include "gateway/ServerLine.h"
#include "station/Tnc2Text.h"
#include "station/TrafficLine.h"

namespace kelvarin {

namespace {

// The path of an APRS-IS line: what stands between the destination and the
// colon ("TCPIP*,qAC,T2TEST").
std::string_view LinePath(std::string_view line) {
  // Only the header before the first colon is searched, so a comma in the information field is
  // never taken for the path; with no colon, find gives npos and the whole line counts as header.
  // Example: "SRC>DST,TCPIP*,qAC,T2TEST:!..." gives the path "TCPIP*,qAC,T2TEST".
  const std::string_view header = line.substr(0, line.find(':'));
  const std::size_t comma = header.find(',');
  // A header with only source and destination yields an empty path rather than the destination.
  return comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
}

// Counters are indexed by the enum's underlying value without a bound check, so each array needs a
// slot for every value of its enum.
template <typename Array, typename Enum>
void Bump(Array& counters, Enum value) {
  ++counters[static_cast<std::size_t>(value)];
}

}  // namespace

OperatorView::OperatorView(const Clock& clock) : clock_(clock) {
  // The time the counters are reported against is when the view was made.
  counters_.startMs = clock_.EpochMs();
}

void OperatorView::AddSink(OperatorSink* sink) {
  // Adding a sink twice is ignored, so trafficSinks_ counts each traffic-wanting sink once.
  if (std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end()) return;
  sinks_.push_back(sink);
  if (sink->WantsTraffic()) ++trafficSinks_;
}

void OperatorView::RemoveSink(OperatorSink* sink) {
  const auto it = std::find(sinks_.begin(), sinks_.end(), sink);
  if (it == sinks_.end()) return;
  sinks_.erase(it);
  // The count holds only while WantsTraffic answers the same at removal as it did at addition.
  if (sink->WantsTraffic()) --trafficSinks_;
}

void OperatorView::SetPortCount(std::size_t ports) {
  // Only grows: a smaller count leaves existing ports, their counts and heard lists as they are.
  // Each new port gets a list at the current capacity and a one-based name, so with two ports
  // known the third becomes Port3.
  while (counters_.ports.size() < ports) {
    counters_.ports.emplace_back();
    heard_.emplace_back(heardCapacity_);
    portNames_.push_back("Port" + std::to_string(portNames_.size() + 1));
  }
}

void OperatorView::SetHeardCapacity(std::size_t capacity) {
  heardCapacity_ = capacity;
  // Lists made later by SetPortCount take the new capacity from heardCapacity_.
  for (HeardList& list : heard_) list.SetCapacity(capacity);
  heardIs_.SetCapacity(capacity);
}

const HeardList* OperatorView::heardOnPort(std::size_t port) const {
  return port < heard_.size() ? &heard_[port] : nullptr;
}

HeardList* OperatorView::heardOnPort(std::size_t port) {
  return port < heard_.size() ? &heard_[port] : nullptr;
}

void OperatorView::Emit(std::string_view where, std::string_view verdict, std::string_view reason,
                        std::string_view text) {
  // One clock reading dates the verdict for every sink.
  const Verdict v{clock_.Now(), where, verdict, reason, text};
  for (OperatorSink* sink : sinks_) sink->OnVerdict(v);
}

void OperatorView::Event(std::string_view name, std::string_view text) {
  // The sinks' event is built from the logged entry, so sinks and the log show the same time and
  // strings.
  const LoggedEvent& logged = events_.Add(clock_.Now(), std::string(name), std::string(text));
  const StationEvent event{logged.time, logged.name, logged.text};
  for (OperatorSink* sink : sinks_) sink->OnEvent(event);
}

void OperatorView::NoteDigipeat(std::size_t port, const DigiOutcome& outcome,
                                const FrameRecord& frame, std::span<const std::uint8_t> raw) {
  // A port beyond the known count is neither counted nor shown.
  if (port >= counters_.ports.size()) return;
  PortCounters& counters = counters_.ports[port];
  ++counters.heard;
  // Every frame counts under its digipeat reason; only digipeated ones also count under the rule
  // that matched, and only rate-limited ones are noted in the heard list.
  Bump(counters.digi, outcome.reason);
  if (outcome.reason == DigiReason::Digipeated) Bump(counters.rules, outcome.rule);
  if (outcome.reason == DigiReason::RateLimited) NoteLimited(port, frame);
  counters.crossPortOut += outcome.crossPortCopies;
  if (outcome.refused > 0) {
    counters_.engineLink[static_cast<std::size_t>(EngineLinkReason::UnitRefused)] +=
        outcome.refused;
  }
  // Building the verdict text only when someone listens keeps counting the whole cost of a frame
  // with no sinks.
  if (!sinks_.empty()) EmitDigipeat(port, outcome, frame, raw);
}

void OperatorView::NoteLimited(std::size_t port, const FrameRecord& frame) {
  // Dated with FrameMs, so a frame inside an engine read shares that read's clock reading.
  if (port < heard_.size()) heard_[port].NoteLimited(frame.source, FrameMs());
}

void OperatorView::EmitDigipeat(std::size_t port, const DigiOutcome& outcome,
                                const FrameRecord& frame, std::span<const std::uint8_t> raw) {
  text_.clear();
  // A bad frame has no decoded form, so its raw bytes are shown escaped instead of as TNC2 text.
  if (outcome.reason == DigiReason::BadFrame) {
    AppendEscaped(text_, raw);
  } else {
    AppendFrameTnc2(text_, frame);
  }
  // A digipeated frame is explained by the rule that repeated it, any other by its reason.
  const std::string_view reason = outcome.reason == DigiReason::Digipeated
                                      ? DescribeDigiRule(outcome.rule).name
                                      : DescribeDigiReason(outcome.reason).name;
  // The name lookup is in range because NoteDigipeat checked port against counters_.ports, which
  // grows together with portNames_.
  Emit(portNames_[port], DigiVerdictWord(outcome), reason, text_);
}

void OperatorView::NoteRfGate(std::size_t port, Rf2iReason reason, const FrameRecord* frame,
                              std::span<const std::uint8_t> raw) {
  if (port >= counters_.ports.size()) return;
  Bump(counters_.ports[port].rf2i, reason);
  // Counted even with no sinks; the text is built only for them.
  if (sinks_.empty()) return;
  text_.clear();
  // With no decoded frame the raw bytes are shown instead.
  if (frame != nullptr) {
    AppendFrameTnc2(text_, *frame);
  } else {
    AppendEscaped(text_, raw);
  }
  Emit(portNames_[port], reason == Rf2iReason::Gated ? "gate" : "nogate",
       DescribeRf2iReason(reason).name, text_);
}

void OperatorView::NoteRfGateLine(std::size_t port, Rf2iReason reason, std::string_view line) {
  if (port >= counters_.ports.size()) return;
  Bump(counters_.ports[port].rf2i, reason);
  if (sinks_.empty()) return;
  text_.clear();
  AppendEscaped(text_, line);
  Emit(portNames_[port], reason == Rf2iReason::Gated ? "gate" : "nogate",
       DescribeRf2iReason(reason).name, text_);
}

void OperatorView::CountRfNotGated(std::size_t port, Rf2iReason reason) {
  if (port < counters_.ports.size()) Bump(counters_.ports[port].rf2i, reason);
}

void OperatorView::NoteServerLine(ServerLineResult result, std::string_view line) {
  // Every line is counted, including usable lines and server comments, which make no verdict.
  Bump(counters_.serverLines, result);
  // A comment is the server talking (every 20 seconds or so), not a packet
  // that could have gone anywhere.
  if (sinks_.empty() || result == ServerLineResult::Usable || result == ServerLineResult::Comment) {
    return;
  }
  text_.clear();
  AppendEscaped(text_, line);
  Emit("APRS-IS", "drop", DescribeServerLineResult(result).name, text_);
}

void OperatorView::NoteServerLineGated(const ServerLineRecord& line, I2rfReason reason,
                                       const I2rfSends& sends) {
  Bump(counters_.i2rf, reason);
  // Both bounds apply: a sent bit for a port not yet counted is skipped, and ports beyond the bit
  // set's size are not looked at.
  for (std::size_t p = 0; p < counters_.ports.size() && p < sends.sentOn.size(); ++p) {
    if (sends.sentOn.test(p)) ++counters_.ports[p].i2rfSent;
  }
  if (sends.refused > 0) {
    counters_.engineLink[static_cast<std::size_t>(EngineLinkReason::UnitRefused)] +=
        static_cast<std::uint64_t>(sends.refused);
  }
  // The heard list is updated whatever the gating reason, before the return taken when no sink
  // listens.
  NoteHeardFromAprsIs(line);
  if (sinks_.empty()) return;
  text_.clear();
  AppendEscaped(text_, line.line);
  Emit("APRS-IS", reason == I2rfReason::Gated ? "gate" : "nogate", DescribeI2rfReason(reason).name,
       text_);
}

void OperatorView::NoteHeardFromAprsIs(const ServerLineRecord& line) {
  // Dated by a fresh clock reading, not by the arrival time of an engine read.
  heardIs_.NoteLine(line.source, LinePath(line.line), line.info, clock_.EpochMs());
}

void OperatorView::NoteBeacon(std::size_t port, bool position, BeaconOutcome reason,
                              std::string_view tnc2) {
  if (port >= counters_.ports.size()) return;
  PortCounters& counters = counters_.ports[port];
  // Position beacons and other beacons keep separate counters, each by outcome; a refusal is also
  // counted once under the engine link.
  Bump(position ? counters.positions : counters.beacons, reason);
  if (reason == BeaconOutcome::Refused) Bump(counters_.engineLink, EngineLinkReason::UnitRefused);
  if (sinks_.empty()) return;
  text_.clear();
  AppendEscaped(text_, tnc2);
  Emit(portNames_[port], position ? "position" : "beacon", DescribeBeaconOutcome(reason).name,
       text_);
}

void OperatorView::NoteEngineLink(EngineLinkReason reason, std::string_view detail) {
  Bump(counters_.engineLink, reason);
  // Unlike the other notes, this goes to Emit even with no sinks, whose loop then does nothing.
  Emit("Engine", "drop", DescribeEngineLinkReason(reason).name, detail);
}

void OperatorView::EmitTraffic(std::string_view where, std::string_view kind,
                               std::string_view text) {
  const Verdict v{clock_.Now(), where, kind, {}, text};
  for (OperatorSink* sink : sinks_) {
    // Sinks that did not ask for traffic receive only verdicts and events.
    if (sink->WantsTraffic()) sink->OnTraffic(v);
  }
}

std::string_view OperatorView::PortWhere(int port) {
  // A listed port uses its name; any other number, negative included, gets one made into
  // trafficWhere_: port 4 with two listed gives Port5, port -1 gives Port0. The returned view
  // points into trafficWhere_ and lasts until the next call.
  if (port >= 0 && static_cast<std::size_t>(port) < portNames_.size())
    return portNames_[static_cast<std::size_t>(port)];
  trafficWhere_ = "Port" + std::to_string(static_cast<std::int64_t>(port) + 1);
  return trafficWhere_;
}

void OperatorView::NoteReceived(std::size_t port, std::span<const std::uint8_t> raw) {
  // The cheap check comes first, so with no traffic sink nothing is decoded.
  if (!wantsTraffic()) return;
  // The decoding record is made once and reset before each decode.
  if (!trafficFrame_) trafficFrame_ = std::make_unique<FrameRecord>();
  InitFrameRecord(*trafficFrame_);
  text_.clear();
  if (DecodeFrame(*trafficFrame_, raw)) {
    AppendFrameTnc2(text_, *trafficFrame_);
  } else {
    AppendEscaped(text_, raw);
  }
  EmitTraffic(PortWhere(static_cast<int>(port)), "rx", text_);
}

void OperatorView::NoteSentUnit(std::span<const std::uint8_t> unit) {
  if (!wantsTraffic()) return;
  if (!trafficFrame_) trafficFrame_ = std::make_unique<FrameRecord>();
  text_.clear();
  int port = 0;
  // A unit that is not a frame yields false and is not shown; the port is read from the unit
  // itself.
  if (!AppendSentUnitTnc2(text_, unit, *trafficFrame_, port)) return;
  EmitTraffic(PortWhere(port), "send", text_);
}

void OperatorView::NoteTransmitted(int port, std::string_view text) {
  if (!wantsTraffic()) return;
  text_.clear();
  // The engine ends its monitor text with a carriage return; inside it
  // separates the header from the information field.
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == '\0'))
    text.remove_suffix(1);
  AppendEscaped(text_, text);
  EmitTraffic(PortWhere(port), "tx", text_);
}

void OperatorView::NoteServerTraffic(bool incoming, std::string_view line) {
  if (!wantsTraffic()) return;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  text_.clear();
  AppendEscaped(text_, line);
  EmitTraffic("APRS-IS", incoming ? "rx" : "send", text_);
}

void OperatorView::SecondTick() {
  ++ticks_;
  // Zero or a negative interval turns summaries off and also avoids a modulo by zero.
  if (statsEveryMinutes_ <= 0) return;
  // With one tick a second, the summary comes every minutes*60 ticks: at 60 minutes, on ticks
  // 3600, 7200 and so on. A changed interval is measured against the running tick count.
  if (ticks_ % (static_cast<std::int64_t>(statsEveryMinutes_) * 60) != 0) return;
  Event("stats", CounterSummary(counters_, clock_.Now().epochMs));
}

}  // namespace kelvarin
