#include "app/SignalWatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace kelvarin {

namespace {
int gPipe[2] = {-1, -1};
constexpr int kWatchedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGUSR1};

void OnSignal(int signo) {
  const char byte = static_cast<char>(signo);
  [[maybe_unused]] auto written = ::write(gPipe[1], &byte, 1);
}
}  // namespace

SignalWatcher::SignalWatcher(QObject* parent) : QObject(parent) {
  if (gPipe[0] < 0) {
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &SignalWatcher::OnReadable);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  // Signals that arrive together would otherwise interrupt each other's
  // handler, and the last one would write its byte first: "kill -HUP" then
  // "kill -USR1" sent the beacons before the settings were read again.
  // Blocked while a handler runs, they reach the pipe in the order sent.
  sigemptyset(&action.sa_mask);
  for (int signo : kWatchedSignals) sigaddset(&action.sa_mask, signo);
  action.sa_flags = SA_RESTART;
  for (int signo : kWatchedSignals) sigaction(signo, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

SignalWatcher::~SignalWatcher() {
  for (int signo : kWatchedSignals) std::signal(signo, SIG_DFL);
}

void SignalWatcher::OnReadable() {
  char bytes[16];
  ssize_t n = 0;
  while ((n = ::read(gPipe[0], bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      switch (bytes[i]) {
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
        default:
          break;
      }
    }
  }
}

}  // namespace kelvarin
