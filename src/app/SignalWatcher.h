#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace kelvarin {

// Turns POSIX signals into Qt signals on the main thread. The signals are
// blocked and read from a signalfd, so they are taken in the order they were
// sent rather than in whichever order the kernel's choice of thread ran
// their handlers.
class SignalWatcher : public QObject {
  Q_OBJECT

 public:
  // Blocks the watched signals in the calling thread, so that every thread it
  // starts afterwards blocks them too. Call it first thing in main(), before
  // the application object starts any thread.
  static void BlockWatchedSignals();

  explicit SignalWatcher(QObject* parent = nullptr);
  ~SignalWatcher() override;

 signals:
  void terminateRequested();  // SIGINT, SIGTERM
  void beaconRequested();     // SIGUSR1
  void reloadRequested();     // SIGHUP
  void statsRequested();      // SIGUSR2

 private:
  void OnReadable();
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace kelvarin
