#pragma once

#include <string_view>

class QMainWindow;

namespace kelvarin {

class SettingsStore;

// The window's placement and the bars' layout live in the settings file too,
// but in a section of their own: [SETTINGS] holds only the station's keys.
inline constexpr std::string_view kWindowSection = "WINDOW";

void SaveWindowLayout(const QMainWindow& window, SettingsStore& store);
// Leaves the window as it is where nothing is stored.
void RestoreWindowLayout(QMainWindow& window, const SettingsStore& store);

}  // namespace kelvarin
