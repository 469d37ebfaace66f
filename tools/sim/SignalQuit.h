#pragma once

// SIGINT and SIGTERM end the event loop in order. A signal handler may do
// almost nothing, so it writes one byte to a socket pair and the event loop,
// watching the other end, calls QCoreApplication::quit.

#include <QSocketNotifier>
#include <memory>

namespace kelvarin::sim {

class SignalQuit {
 public:
  // Create once, after the QCoreApplication; ok() says whether it worked.
  SignalQuit();
  ~SignalQuit();
  bool ok() const { return notifier_ != nullptr; }

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace kelvarin::sim
