#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kelvarin {

// Appends lines to a file on a thread of its own, so that a slow or failing
// disk never holds up the station. Lines and (re)opens are taken in the
// order given: a line written before Open() goes to the file that was open
// then, so a log renamed away keeps every line up to the reopen.
//
// A line that cannot be written (disk full, directory gone) is lost and
// counted; the writer keeps trying with the next lines and says when a write
// succeeds again. At most `maxQueuedBytes` of lines wait; a line beyond that
// is lost and counted at once, the caller never waits.
class TrafficLogWriter {
 public:
  static constexpr std::size_t kDefaultMaxQueuedBytes = 1024 * 1024;
  // How long destruction waits for what is queued to be written.
  static constexpr std::chrono::milliseconds kCloseWait{1500};
  // The mode of a file the writer creates (the umask still applies).
  static constexpr unsigned kFileMode = 0640;

  explicit TrafficLogWriter(std::size_t maxQueuedBytes = kDefaultMaxQueuedBytes);
  ~TrafficLogWriter();
  TrafficLogWriter(const TrafficLogWriter&) = delete;
  TrafficLogWriter& operator=(const TrafficLogWriter&) = delete;

  // Closes the file and opens `path` for appending (creating it); an empty
  // path closes only. Never lost, whatever is queued.
  void Open(std::string path);
  // False when the line was lost because too much is waiting already.
  bool Write(std::string line);

  // What happened since the last call, for the main thread to report.
  struct Report {
    std::uint64_t failedLines = 0;  // not written: the file or its directory failed
    std::uint64_t lostLines = 0;    // not queued: too much was waiting
    int failures = 0;               // times writing went from working to failing
    int recoveries = 0;             // times it went from failing to working
    bool failing = false;           // the last attempt failed
    bool removed = false;           // the file had been removed; a new one was made
    std::string problem;            // why writing last began to fail
  };
  Report TakeReport();

  // True once everything queued so far has been tried.
  bool WaitUntilWritten(std::chrono::milliseconds limit);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace kelvarin
