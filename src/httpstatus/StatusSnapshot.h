#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvarin {

// What the status server shows, copied out of the running station once per
// request (or once a second for the live page), so rendering never reaches
// into the station. Times are milliseconds since 1970 (UTC); port numbers are
// 1-based, as the verdict lines name them ("Port1").

struct StatusLink {
  std::string address;  // "127.0.0.1:8000", the APRS-IS server as "host:port"
  std::string state;    // "connected", "connecting", "disconnected"
  bool connected = false;
  bool verified = false;  // APRS-IS only: the server accepted the passcode
  std::int64_t sinceMs = 0;  // when the state last changed; 0 unknown
};

struct StatusPort {
  int number = 0;
  std::string name;         // "Port1"
  std::string description;  // as the engine describes the port
  std::string call;
};

// One counter of the operator's view: a station-wide value, or one value per
// port (in the order of `StatusSnapshot::ports`) and their sum.
struct StatusCounter {
  std::string name;   // stable snake_case: "heard", "drop_duplicate", ...
  std::string label;  // for people
  bool perPort = true;
  std::vector<std::uint64_t> ports;
  std::uint64_t total = 0;
};

struct StatusHeardStation {
  std::string call;
  std::int64_t firstMs = 0;
  std::int64_t lastMs = 0;
  std::uint64_t count = 0;
  bool direct = true;
  std::string via;
  std::string path;
  std::string position;
  std::uint64_t limited = 0;  // frames a rate limit held back
  std::int64_t lastLimitedMs = 0;
};

// A heard list, most recently heard first; `stations` may hold fewer than
// `size` when the request asked for a limit.
struct StatusHeardList {
  std::string name;  // "Port1", "APRS-IS"
  int port = 0;      // 0 for APRS-IS
  std::size_t size = 0;
  std::size_t capacity = 0;
  std::vector<StatusHeardStation> stations;
};

// One decision as the monitors show it.
struct StatusTraffic {
  std::uint64_t seq = 0;  // increases by one per decision since start-up
  std::int64_t timeMs = 0;
  std::string where;    // "Port1", "APRS-IS", "Engine"
  std::string verdict;  // "digi", "drop", "gate", "heard", "sent", ...
  std::string reason;
  std::string text;
};

struct StatusEvent {
  std::int64_t timeMs = 0;
  std::string name;
  std::string text;
};

// The status server's own figures.
struct StatusHttp {
  std::size_t clients = 0;
  std::uint64_t requests = 0;
  std::uint64_t refusedBusy = 0;          // 503: too many clients
  std::uint64_t refusedHeaderSize = 0;    // 431: request head too large
  std::uint64_t closedIdle = 0;           // no complete request in time
  std::uint64_t droppedSlowReader = 0;    // send buffer passed its bound
};

// The monitors' colours as CSS colours, so the page looks like them.
struct StatusColours {
  std::string head = "#0000ff";
  std::string own = "#008080";
  std::string transmit = "#ff0000";
};

struct StatusSnapshot {
  std::string version;    // "Kelvarin 0.1"
  std::string buildDate;  // as the compiler wrote it
  std::int64_t nowMs = 0;
  std::int64_t startMs = 0;
  std::uint64_t residentBytes = 0;
  std::vector<std::string> ownCalls;  // the ports' calls: frames from them are the station's own
  StatusColours colours;
  StatusLink engine;
  StatusLink aprsIs;
  std::vector<StatusPort> ports;
  std::vector<StatusCounter> counters;
  std::vector<StatusHeardList> heard;
  std::vector<StatusTraffic> traffic;  // oldest first
  std::vector<StatusEvent> events;     // oldest first
  StatusHttp http;
};

}  // namespace kelvarin
