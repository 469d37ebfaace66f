#pragma once

#include <QString>

namespace kelvarin {

struct HeadlessOptions {
  bool monitorOnce = false;   // each monitor block once, not again under "All"
  bool verdictsOnly = false;  // no monitor blocks, only verdicts and events
};

// Runs the station without windows until SIGINT or SIGTERM; returns the exit code.
int RunHeadless(const QString& settingsPath, const HeadlessOptions& options = {});

}  // namespace kelvarin
