#pragma once

#include <functional>
#include <string>

#include "base/MonitorSink.h"

namespace kelvarin {

// Sits in front of the headless console's monitor sink and decides which
// monitor blocks reach it: all of them (as always), each once, or none.
//
// "Once": the station shows most texts in the "All" monitor and then in a
// port's or the gateway's monitor. A text for "All" is held back until the
// next text arrives; when that is the same text for another monitor, only
// the second is shown. Whatever else comes first (another text, a verdict,
// an event, or the event loop turning over) lets the held text out.
class MonitorBlockFilter : public MonitorSink {
 public:
  enum class Mode { All, Once, None };

  MonitorBlockFilter(MonitorSink& inner, Mode mode) : inner_(inner), mode_(mode) {}

  // Called when a text is held back, so the owner can arrange a Flush() once
  // the current work is done.
  void SetHeldHandler(std::function<void()> onHeld) { onHeld_ = std::move(onHeld); }

  void ShowMonitorText(int monitor, MonitorPane pane, std::string_view text, char kind) override;
  // Lets a held text out.
  void Flush();

 private:
  MonitorSink& inner_;
  Mode mode_;
  bool held_ = false;
  MonitorPane heldPane_ = MonitorPane::Upper;
  char heldKind_ = 'U';
  std::string heldText_;
  std::function<void()> onHeld_;
};

}  // namespace kelvarin
