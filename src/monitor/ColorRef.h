#pragma once

#include <QColor>
#include <cstdint>

namespace kelvarin {

// Colours are stored as they always were, 0x00BBGGRR (red in the low byte);
// they become QColor only here, at the window's edge.
inline QColor ColorFromColorRef(std::uint32_t ref) {
  return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                static_cast<int>((ref >> 16) & 0xFF));
}

inline std::uint32_t ColorRefFromColor(const QColor& color) {
  return static_cast<std::uint32_t>(color.red()) |
         (static_cast<std::uint32_t>(color.green()) << 8) |
         (static_cast<std::uint32_t>(color.blue()) << 16);
}

}  // namespace kelvarin
