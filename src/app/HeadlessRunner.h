#pragma once

#include <QString>

namespace kelvarin {

// Runs the station without windows until SIGINT or SIGTERM; returns the exit code.
int RunHeadless(const QString& settingsPath);

}  // namespace kelvarin
