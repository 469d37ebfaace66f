#include "station/TrafficLogWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace kelvarin {

namespace {

constexpr std::chrono::milliseconds kGather{20};

struct Item {
  std::string text;  // a line, or the path to open
  bool open = false;
};

}  // namespace

// Shared with the writing thread, which may outlive the writer object when a
// write hangs (a dead network file system).
struct TrafficLogWriter::Shared {
  std::size_t maxQueuedBytes = 0;
  std::mutex mutex;
  std::condition_variable wake;     // the writer: work or stop
  std::condition_variable written;  // waiters: the queue drained
  std::deque<Item> items;
  std::size_t queuedBytes = 0;
  bool busy = false;  // items are out of the queue but not yet written
  bool stop = false;
  bool hurry = false;  // somebody waits for the queue to drain
  Report report;

  // The writing thread's own.
  int fd = -1;
  std::string path;
  bool midLine = false;  // a failed write left part of a line in the file
  bool freshFile = true;
  std::string chunk;
  std::vector<std::size_t> lineEnds;

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || !items.empty(); });
      if (items.empty()) break;
      // Lines come a few at a time (each frame brings several); gathering
      // them for a moment makes one write of many instead of many of one,
      // and keeps this thread from competing with the station for the CPU.
      wake.wait_for(lock, kGather,
                    [this] { return stop || hurry || queuedBytes >= maxQueuedBytes / 4; });
      hurry = false;
      std::deque<Item> batch;
      batch.swap(items);
      queuedBytes = 0;
      busy = true;
      lock.unlock();
      for (Item& item : batch) {
        if (item.open) {
          Flush();
          Reopen(std::move(item.text));
        } else {
          if (chunk.empty() && midLine) chunk += '\n';
          chunk += item.text;
          lineEnds.push_back(chunk.size());
        }
      }
      Flush();
      lock.lock();
      busy = false;
      if (items.empty()) written.notify_all();
    }
    Close();
  }

  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  void Reopen(std::string newPath) {
    Close();
    path = std::move(newPath);
    midLine = false;
    // Opened when the first line comes, so that a log that cannot be opened
    // is reported like any other failed write. Trouble with a new file
    // begins a spell of failing of its own.
    freshFile = true;
  }

  // 0, or why the file cannot be written to.
  int EnsureOpen() {
    if (fd >= 0) {
      struct stat info {};
      // Removed under us: what we wrote would go nowhere anyone can read.
      if (::fstat(fd, &info) != 0 || info.st_nlink > 0) return 0;
      Close();
      std::lock_guard lock(mutex);
      report.removed = true;
    }
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, kFileMode);
    return fd >= 0 ? 0 : errno;
  }

  void Flush() {
    if (lineEnds.empty()) {
      chunk.clear();
      return;
    }
    if (path.empty()) {  // closed: nothing asked for these
      chunk.clear();
      lineEnds.clear();
      return;
    }
    std::size_t done = 0;
    int error = EnsureOpen();
    while (error == 0 && done < chunk.size()) {
      const ssize_t n = ::write(fd, chunk.data() + done, chunk.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? errno : EIO;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    if (done > 0) midLine = chunk[done - 1] != '\n';
    std::uint64_t failed = 0;
    for (std::size_t end : lineEnds) {
      if (end > done) ++failed;
    }
    chunk.clear();
    lineEnds.clear();

    std::lock_guard lock(mutex);
    report.failedLines += failed;
    const bool fresh = freshFile;
    freshFile = false;
    if (error != 0) {
      if (!report.failing || fresh) {
        ++report.failures;
        report.problem = std::strerror(error);
      }
      report.failing = true;
    } else if (report.failing) {
      report.failing = false;
      ++report.recoveries;
    }
  }
};

TrafficLogWriter::TrafficLogWriter(std::size_t maxQueuedBytes)
    : shared_(std::make_shared<Shared>()) {
  shared_->maxQueuedBytes = maxQueuedBytes;
  std::thread([shared = shared_] { shared->Run(); }).detach();
}

TrafficLogWriter::~TrafficLogWriter() {
  WaitUntilWritten(kCloseWait);
  std::lock_guard lock(shared_->mutex);
  shared_->stop = true;
  shared_->wake.notify_all();
}

void TrafficLogWriter::Open(std::string path) {
  std::lock_guard lock(shared_->mutex);
  shared_->items.push_back(Item{std::move(path), true});
  shared_->wake.notify_one();
}

bool TrafficLogWriter::Write(std::string line) {
  std::lock_guard lock(shared_->mutex);
  if (shared_->queuedBytes + line.size() > shared_->maxQueuedBytes) {
    ++shared_->report.lostLines;
    return false;
  }
  // The writer needs waking for the first line (it waits for work) and when
  // enough has gathered; every other line would only wake it for nothing.
  const bool first = shared_->items.empty();
  const std::size_t threshold = shared_->maxQueuedBytes / 4;
  const bool enough =
      shared_->queuedBytes < threshold && shared_->queuedBytes + line.size() >= threshold;
  shared_->queuedBytes += line.size();
  shared_->items.push_back(Item{std::move(line), false});
  if (first || enough) shared_->wake.notify_one();
  return true;
}

TrafficLogWriter::Report TrafficLogWriter::TakeReport() {
  std::lock_guard lock(shared_->mutex);
  Report taken = shared_->report;
  Report& kept = shared_->report;
  kept.failedLines = 0;
  kept.lostLines = 0;
  kept.failures = 0;
  kept.recoveries = 0;
  kept.removed = false;
  return taken;
}

bool TrafficLogWriter::WaitUntilWritten(std::chrono::milliseconds limit) {
  std::unique_lock lock(shared_->mutex);
  shared_->hurry = true;
  shared_->wake.notify_all();
  return shared_->written.wait_for(lock, limit,
                                   [this] { return shared_->items.empty() && !shared_->busy; });
}

}  // namespace kelvarin
