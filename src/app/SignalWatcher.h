#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace kelvarin {

// Turns POSIX signals into Qt signals on the main thread, through a self-pipe:
// a signal handler may only write a byte, the event loop does the rest.
class SignalWatcher : public QObject {
  Q_OBJECT

 public:
  explicit SignalWatcher(QObject* parent = nullptr);
  ~SignalWatcher() override;

 signals:
  void terminateRequested();  // SIGINT, SIGTERM
  void beaconRequested();     // SIGUSR1
  void reloadRequested();     // SIGHUP

 private:
  void OnReadable();
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace kelvarin
