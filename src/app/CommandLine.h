#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvarin {

struct CommandLine {
  bool headless = false;
  bool version = false;
  bool help = false;
  std::optional<std::string> settingsFile;
  std::string error;  // not empty when the arguments could not be read
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace kelvarin
