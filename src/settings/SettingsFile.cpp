#include "settings/SettingsFile.h"

#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <thread>
#include <utility>

namespace kelvarin {

namespace {

// A file changed less than this long ago may be in the middle of a rewrite.
constexpr long long kSettleNs = 50'000'000;
constexpr int kReadAttempts = 20;

long long Ns(const timespec& t) {
  return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

bool SameVersion(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_size == b.st_size && Ns(a.st_mtim) == Ns(b.st_mtim) &&
         Ns(a.st_ctim) == Ns(b.st_ctim);
}

long long NowNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Ns(now);
}

std::string Reason(int error) { return std::strerror(error); }

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  std::string copy = path;
  return ::dirname(copy.data());
}

}  // namespace

FileSnapshot ReadFileSnapshot(const std::string& path, bool settle) {
  FileSnapshot snapshot;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
      if (errno == ENOENT) return {FileSnapshot::Status::Missing, {}, {}};
      return {FileSnapshot::Status::Unreadable, {}, Reason(errno)};
    }
    struct stat before {};
    if (::fstat(fd.get(), &before) != 0)
      return {FileSnapshot::Status::Unreadable, {}, Reason(errno)};
    if (!S_ISREG(before.st_mode)) {
      return {FileSnapshot::Status::Unreadable, {}, "not a regular file"};
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(before.st_size));
    char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return {FileSnapshot::Status::Unreadable, {}, Reason(errno)};
      if (n == 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    struct stat after {};
    if (::fstat(fd.get(), &after) != 0)
      return {FileSnapshot::Status::Unreadable, {}, Reason(errno)};
    // The name may already point at a newer file (an editor that renames).
    struct stat named {};
    const bool renamed = ::stat(path.c_str(), &named) != 0 || named.st_ino != after.st_ino;
    const long long age = NowNs() - Ns(after.st_mtim);
    const bool settled = !settle || age >= kSettleNs;
    if (SameVersion(before, after) && !renamed && settled &&
        text.size() == static_cast<std::size_t>(after.st_size)) {
      snapshot = {FileSnapshot::Status::Read, std::move(text), {}};
      return snapshot;
    }
    std::this_thread::sleep_for(
        std::chrono::nanoseconds(age >= 0 && age < kSettleNs ? kSettleNs - age : kSettleNs / 5));
  }
  return {FileSnapshot::Status::Unreadable, {}, "it kept changing while it was read"};
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error) {
  // Write through a symbolic link to the file it names, as an editor would.
  std::string target = path;
  if (char resolved[PATH_MAX]; ::realpath(path.c_str(), resolved) != nullptr) target = resolved;

  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  std::string temporary = target + ".XXXXXX";
  // mkstemp makes the file readable and writable by its owner only.
  Fd fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    error = Reason(errno);
    return false;
  }
  auto fail = [&](int code) {
    error = Reason(code);
    ::unlink(temporary.c_str());
    return false;
  };
  if (!WriteAll(fd.get(), text)) return fail(errno);
  if (exists) {
    // Run as root on a user's file, the file stays the user's; otherwise we
    // are its owner already, or may not give it away (and keep ourselves).
    if (::fchown(fd.get(), existing.st_uid, existing.st_gid) != 0 && errno != EPERM)
      return fail(errno);
    if (::fchmod(fd.get(), existing.st_mode & 07777) != 0) return fail(errno);
  }
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (::close(fd.release()) != 0) return fail(errno);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(errno);
  // The rename itself reaches the disk with the folder.
  if (Fd folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      folder.get() >= 0) {
    ::fsync(folder.get());
  }
  return true;
}

}  // namespace kelvarin
