#include "app/SignalWatcher.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>

namespace kelvarin {

namespace {

constexpr int kWatchedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2};

pthread_t gWatchingThread;

sigset_t WatchedSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signo : kWatchedSignals) sigaddset(&set, signo);
  return set;
}

// A thread started before the signals were blocked may still be handed one.
// It passes it on to the watching thread, which blocks it, so it reaches the
// signalfd instead of ending the program by its default action.
void ForwardToWatchingThread(int signo) { ::pthread_kill(gWatchingThread, signo); }

}  // namespace

void SignalWatcher::BlockWatchedSignals() {
  const sigset_t set = WatchedSet();
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// A signal sent to the process goes to any thread that does not block it.
// With handlers, "kill -HUP" then "kill -USR1" could run on two threads and
// reach the main loop in either order: the beacons went out before the
// settings were read again. Blocked everywhere and read here from one queue,
// a signal is taken no later than any sent after it was, except that two
// waiting together come out lowest number first: a reload (HUP) before the
// beacons (USR1).
SignalWatcher::SignalWatcher(QObject* parent) : QObject(parent) {
  BlockWatchedSignals();
  gWatchingThread = ::pthread_self();
  const sigset_t set = WatchedSet();
  fd_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fd_ >= 0) {
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SignalWatcher::OnReadable);
  }
  struct sigaction action {};
  action.sa_handler = ForwardToWatchingThread;
  action.sa_mask = set;
  action.sa_flags = SA_RESTART;
  for (int signo : kWatchedSignals) sigaction(signo, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

SignalWatcher::~SignalWatcher() {
  // Still blocked, a signal that comes during the rest of the shutdown waits
  // instead of cutting it short.
  for (int signo : kWatchedSignals) std::signal(signo, SIG_DFL);
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
}

void SignalWatcher::OnReadable() {
  signalfd_siginfo info[8];
  ssize_t n = 0;
  while ((n = ::read(fd_, info, sizeof info)) > 0) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(n) / sizeof info[0]; ++i) {
      switch (static_cast<int>(info[i].ssi_signo)) {
        case SIGINT:
        case SIGTERM:
          emit terminateRequested();
          break;
        case SIGUSR1:
          emit beaconRequested();
          break;
        case SIGHUP:
          emit reloadRequested();
          break;
        case SIGUSR2:
          emit statsRequested();
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace kelvarin
