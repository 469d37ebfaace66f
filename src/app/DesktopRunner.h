#pragma once

#include <QString>

namespace kelvarin {

// Runs the desktop program until its window is closed (or SIGINT/SIGTERM
// closes it); returns the exit code. A QApplication must exist.
int RunDesktop(const QString& settingsPath);

}  // namespace kelvarin
