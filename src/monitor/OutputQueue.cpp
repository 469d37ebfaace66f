#include "monitor/OutputQueue.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kelvarin {

// Shared with the writing thread, which may outlive the queue object when
// the output never drains.
struct OutputQueue::Shared {
  int fd;
  std::size_t maxQueuedBytes;
  std::mutex mutex;
  std::condition_variable wake;     // the writer: work or stop
  std::condition_variable written;  // waiters: the queue drained
  std::deque<std::string> blocks;
  std::size_t queuedBytes = 0;
  bool writing = false;  // a block is out of the queue but not yet written
  bool stop = false;
  bool failed = false;
  std::uint64_t dropped = 0;

  bool Drained() const { return (blocks.empty() && !writing) || failed; }

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || !blocks.empty(); });
      if (blocks.empty()) return;
      std::string block = std::move(blocks.front());
      blocks.pop_front();
      writing = true;
      lock.unlock();
      const bool ok = WriteAll(block);
      lock.lock();
      writing = false;
      queuedBytes -= block.size();
      if (!ok) {
        // A closed pipe or a failing file: what is queued cannot go anywhere.
        failed = true;
        dropped += blocks.size();
        blocks.clear();
        queuedBytes = 0;
      }
      if (Drained()) written.notify_all();
    }
  }

  bool WriteAll(std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
};

OutputQueue::OutputQueue(int fd, std::size_t maxQueuedBytes) : shared_(std::make_shared<Shared>()) {
  shared_->fd = fd;
  shared_->maxQueuedBytes = maxQueuedBytes;
  std::thread([shared = shared_] { shared->Run(); }).detach();
}

OutputQueue::~OutputQueue() {
  WaitUntilWritten(kCloseWait);
  std::lock_guard lock(shared_->mutex);
  shared_->stop = true;
  shared_->wake.notify_all();
}

bool OutputQueue::Write(std::string block) {
  std::lock_guard lock(shared_->mutex);
  if (shared_->failed || shared_->queuedBytes + block.size() > shared_->maxQueuedBytes) {
    ++shared_->dropped;
    return false;
  }
  shared_->queuedBytes += block.size();
  shared_->blocks.push_back(std::move(block));
  shared_->wake.notify_one();
  return true;
}

bool OutputQueue::WaitUntilWritten(std::chrono::milliseconds limit) {
  std::unique_lock lock(shared_->mutex);
  return shared_->written.wait_for(lock, limit, [this] { return shared_->Drained(); });
}

bool OutputQueue::idle() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->Drained();
}

std::uint64_t OutputQueue::droppedBlocks() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->dropped;
}

}  // namespace kelvarin
