#pragma once

#include <QColor>
#include <QFont>
#include <string>

namespace kelvarin {

class SettingsStore;

// What a monitor pane reads from the settings when it is made, and never
// again: later changes show in panes made afterwards.
struct MonitorStyle {
  std::string ownCall;
  int lineLimit = 0;
  QColor headerColor;
  QColor ownColor;
  QColor transmitColor;
  QFont font;
};

inline constexpr int kDefaultMonitorLines = 1000;
inline constexpr std::uint32_t kDefaultHeaderColorRef = 0xFF0000;    // blue
inline constexpr std::uint32_t kDefaultOwnColorRef = 0x808000;       // teal
inline constexpr std::uint32_t kDefaultTransmitColorRef = 0x0000FF;  // red
inline constexpr std::size_t kMaxOwnCallLength = 299;

MonitorStyle LoadMonitorStyle(const SettingsStore& store);

}  // namespace kelvarin
