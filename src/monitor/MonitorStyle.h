#pragma once

#include <QColor>
#include <QFont>
#include <string>

namespace kelvarin {

class SettingsStore;

// What a monitor pane reads from the settings when it is made, and never
// again: later changes show in panes made afterwards. The keys and defaults
// are MonitorSettings'; this adds the font and turns colours into QColor.
struct MonitorStyle {
  std::string ownCall;
  int lineLimit = 0;
  QColor headerColor;
  QColor ownColor;
  QColor transmitColor;
  QFont font;
};

MonitorStyle LoadMonitorStyle(const SettingsStore& store);

}  // namespace kelvarin
