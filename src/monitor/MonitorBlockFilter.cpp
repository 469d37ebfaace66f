#include "monitor/MonitorBlockFilter.h"

namespace kelvarin {

void MonitorBlockFilter::ShowMonitorText(int monitor, MonitorPane pane, std::string_view text,
                                         char kind) {
  if (mode_ == Mode::None) return;
  if (mode_ == Mode::All) {
    inner_.ShowMonitorText(monitor, pane, text, kind);
    return;
  }
  if (held_) {
    const bool sameText =
        monitor != kMonitorAll && pane == heldPane_ && kind == heldKind_ && text == heldText_;
    if (sameText) held_ = false;  // shown under its own tab instead
    Flush();
  }
  if (monitor == kMonitorAll) {
    held_ = true;
    heldPane_ = pane;
    heldKind_ = kind;
    heldText_.assign(text);
    if (onHeld_) onHeld_();
    return;
  }
  inner_.ShowMonitorText(monitor, pane, text, kind);
}

void MonitorBlockFilter::Flush() {
  if (!held_) return;
  held_ = false;
  inner_.ShowMonitorText(kMonitorAll, heldPane_, heldText_, heldKind_);
}

}  // namespace kelvarin
