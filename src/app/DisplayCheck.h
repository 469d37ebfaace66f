#pragma once

#include <functional>

namespace kelvarin {

// Reads an environment variable: null when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

// Whether the desktop program can open its windows: a platform was chosen
// (-platform NAME, or QT_QPA_PLATFORM), or there is an X or Wayland display.
// Without either, Qt's default platform cannot start and aborts the program.
bool CanShowWindows(int argc, const char* const* argv, const EnvLookup& env);

// The one line the desktop program prints instead of aborting.
const char* NoDisplayMessage();

}  // namespace kelvarin
