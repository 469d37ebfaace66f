#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvarin {

// The two programs that read this command line: `kelvarin` (desktop, or
// headless with --headless) and `kelvarind` (always headless; it accepts
// --headless so that either name runs with the same options).
enum class Program { kDesktop, kDaemon };

struct CommandLine {
  bool headless = false;
  bool version = false;
  bool help = false;
  bool helpSettings = false;
  // Headless console: each monitor block once (not again under "All"), or
  // only the verdict and event lines.
  bool monitorOnce = false;
  bool verdictsOnly = false;
  std::optional<std::string> settingsFile;
  // --set KEY=VALUE and --get KEY, in the order given: written or printed
  // instead of running the station.
  std::vector<std::string> sets;
  std::vector<std::string> gets;
  // --create-dirs: --set may make the settings file's missing directories.
  bool createDirs = false;
  // -platform NAME: the desktop program hands it to Qt, which chooses its
  // window system by it.
  std::optional<std::string> platform;
  std::string error;  // not empty when the arguments could not be read
};

CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             Program program = Program::kDesktop);
const char* ProgramName(Program program);
std::string UsageText(Program program = Program::kDesktop);

}  // namespace kelvarin
