#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Clock.h"
#include "base/OperatorSink.h"
#include "beacon/BeaconOutcome.h"
#include "digi/DigiOutcome.h"
#include "gateway/GatewayOutcome.h"
#include "packet/FrameRecord.h"
#include "station/EventLog.h"
#include "station/HeardList.h"
#include "station/StationCounters.h"

namespace kelvarin {

struct ServerLineRecord;

// The operator's view of the station: what every decision was (counters,
// and a verdict for each sink), who has been heard, and what happened to
// the station itself. The station core tells it each decision; it outlives
// settings reloads and engine reconnects.
class OperatorView {
 public:
  explicit OperatorView(const Clock& clock);

  void AddSink(OperatorSink* sink);
  void RemoveSink(OperatorSink* sink);

  // Counters and heard lists for this many ports (never fewer than before:
  // a port list that comes again keeps what was counted).
  void SetPortCount(std::size_t ports);
  void SetHeardCapacity(std::size_t capacity);
  // Minutes between the one-line summaries; 0 for none.
  void SetStatsEvery(int minutes) { statsEveryMinutes_ = minutes; }

  const StationCounters& counters() const { return counters_; }
  StationCounters& counters() { return counters_; }
  // Null for a port that has no list (yet).
  const HeardList* heardOnPort(std::size_t port) const;
  HeardList* heardOnPort(std::size_t port);
  const HeardList& heardFromAprsIs() const { return heardIs_; }
  const EventLog& events() const { return events_; }
  std::size_t portCount() const { return counters_.ports.size(); }
  // "Port1" for port 0: how verdict lines name a port.
  const std::string& PortName(std::size_t port) const { return portNames_[port]; }

  WallTime Now() const { return clock_.Now(); }
  std::int64_t EpochMs() const { return clock_.EpochMs(); }

  // Frames read from the engine together share one reading of the clock,
  // taken here; outside such a read each frame reads it. At full rate the
  // reading cost as much as the heard-list update it dates, and a read
  // (4 KB at most) is handled in well under a millisecond.
  void BeginArrival() { arrivalMs_ = clock_.EpochMs(); }
  void EndArrival() { arrivalMs_ = 0; }

  // The decisions, as the station core meets them.
  // Inline: it runs for every frame heard, and is only the list's update.
  void NoteHeard(std::size_t port, const FrameRecord& frame) {
    if (port < heard_.size()) heard_[port].NoteFrame(frame, FrameMs());
  }
  void NoteDigipeat(std::size_t port, const DigiOutcome& outcome, const FrameRecord& frame,
                    std::span<const std::uint8_t> raw);
  void NoteRfGate(std::size_t port, Rf2iReason reason, const FrameRecord* frame,
                  std::span<const std::uint8_t> raw);
  // A line of the station's own for APRS-IS from a port (its position
  // report), with what became of it.
  void NoteRfGateLine(std::size_t port, Rf2iReason reason, std::string_view line);
  // Counted without a verdict line: the frame's digipeat verdict already
  // says what happened, and a port that gates nothing would double every line.
  void CountRfNotGated(std::size_t port, Rf2iReason reason);
  void NoteServerLine(ServerLineResult result, std::string_view line);
  void NoteServerLineGated(const ServerLineRecord& line, I2rfReason reason, const I2rfSends& sends);
  // The APRS-IS heard list only.
  void NoteHeardFromAprsIs(const ServerLineRecord& line);
  void NoteBeacon(std::size_t port, bool position, BeaconOutcome reason, std::string_view tnc2);
  void NoteEngineLink(EngineLinkReason reason, std::string_view detail);

  // The traffic itself, for the sinks that want it (the traffic log); each
  // call costs nothing more than the check while none listens.
  bool wantsTraffic() const { return trafficSinks_ > 0; }
  // A frame as the engine reported hearing it, before anything is decided.
  void NoteReceived(std::size_t port, std::span<const std::uint8_t> raw);
  // A unit we hand to the engine: frames are told, requests are not.
  void NoteSentUnit(std::span<const std::uint8_t> unit);
  // The engine's report of a frame it transmitted (its monitor text).
  void NoteTransmitted(int port, std::string_view text);
  // A line from or to the APRS-IS server, its line end left off.
  void NoteServerTraffic(bool incoming, std::string_view line);

  // A station event: kept in the event log and passed to every sink.
  void Event(std::string_view name, std::string_view text);

  // Once a second: the periodic summary when it is due.
  void SecondTick();

 private:
  void Emit(std::string_view where, std::string_view verdict, std::string_view reason,
            std::string_view text);
  // A digipeat's verdict line and a rate limit's note in the heard list,
  // kept out of NoteDigipeat: with no sink to tell (the headless program
  // with verdicts off, the benchmark) counting is all a frame costs, without
  // their stack frames and guards.
  [[gnu::noinline]] void NoteLimited(std::size_t port, const FrameRecord& frame);
  [[gnu::noinline]] void EmitDigipeat(std::size_t port, const DigiOutcome& outcome,
                                      const FrameRecord& frame, std::span<const std::uint8_t> raw);
  void EmitTraffic(std::string_view where, std::string_view kind, std::string_view text);
  // "Port1", or a name made up for a port the engine never listed.
  std::string_view PortWhere(int port);
  std::int64_t FrameMs() const { return arrivalMs_ != 0 ? arrivalMs_ : clock_.EpochMs(); }

  const Clock& clock_;
  std::vector<OperatorSink*> sinks_;
  StationCounters counters_;
  std::vector<HeardList> heard_;
  HeardList heardIs_;
  std::size_t heardCapacity_ = kDefaultHeardCapacity;
  std::vector<std::string> portNames_;
  EventLog events_;
  int statsEveryMinutes_ = 60;
  std::int64_t ticks_ = 0;
  std::string text_;  // reused for each verdict's text
  std::size_t trafficSinks_ = 0;
  std::int64_t arrivalMs_ = 0;  // 0 outside a read from the engine
  std::string trafficWhere_;
  // Decoding room for the traffic texts, made on first use.
  std::unique_ptr<FrameRecord> trafficFrame_;
};

}  // namespace kelvarin
