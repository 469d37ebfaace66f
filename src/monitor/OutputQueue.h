#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kelvarin {

// Writes blocks of text to a file descriptor on a thread of its own, in the
// order they were given, so that a reader who stops reading (a full pipe, a
// terminal on hold) never stops the caller. At most `maxQueuedBytes` wait;
// a block that would go past that is dropped whole and counted.
class OutputQueue {
 public:
  static constexpr std::size_t kDefaultMaxQueuedBytes = 256 * 1024;
  // How long destruction waits for what is queued to be written.
  static constexpr std::chrono::milliseconds kCloseWait{1500};

  explicit OutputQueue(int fd, std::size_t maxQueuedBytes = kDefaultMaxQueuedBytes);
  // Waits up to kCloseWait for the queue to drain; a writer still blocked
  // then is left to the end of the process.
  ~OutputQueue();
  OutputQueue(const OutputQueue&) = delete;
  OutputQueue& operator=(const OutputQueue&) = delete;

  // False when the block was dropped (the queue was full or the output failed).
  bool Write(std::string block);
  // True once everything queued so far is written (or the output failed).
  bool WaitUntilWritten(std::chrono::milliseconds limit);
  // Whether nothing is waiting right now.
  bool idle() const;
  std::uint64_t droppedBlocks() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace kelvarin
