#pragma once

#include <QString>

#include "app/CommandLine.h"

namespace kelvarin {

// Starts the desktop program once the command line has been read: it makes
// the QApplication itself, so that a machine without a display is told so
// before Qt looks for one. `argc` and `argv` are main()'s.
using DesktopEntry = int (*)(int& argc, char** argv, const QString& settingsPath);

// main() of both programs: reads the command line, answers --help,
// --version, --help-settings, --set and --get, and runs the station headless
// or, when `desktop` is given and --headless is not, with windows.
// kelvarind passes no desktop entry and links no window library.
int ProgramMain(int& argc, char** argv, Program program, DesktopEntry desktop);

}  // namespace kelvarin
