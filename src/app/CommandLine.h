#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvarin {

struct CommandLine {
  bool headless = false;
  bool version = false;
  bool help = false;
  bool helpSettings = false;
  std::optional<std::string> settingsFile;
  // --set KEY=VALUE and --get KEY, in the order given: written or printed
  // instead of running the station.
  std::vector<std::string> sets;
  std::vector<std::string> gets;
  // --create-dirs: --set may make the settings file's missing directories.
  bool createDirs = false;
  std::string error;  // not empty when the arguments could not be read
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace kelvarin
