#include "app/CommandLine.h"

namespace kelvarin {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--version" || a == "-v") {
      cl.version = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--settings") {
      if (i + 1 >= args.size()) {
        cl.error = "--settings needs a file name";
        return cl;
      }
      cl.settingsFile = args[++i];
    } else if (a.rfind("--settings=", 0) == 0) {
      cl.settingsFile = a.substr(11);
    } else {
      cl.error = "unknown option: " + a;
      return cl;
    }
  }
  return cl;
}

const char* UsageText() {
  return "Usage: kelvarin [--headless] [--settings FILE]\n"
         "APRS digipeater and Internet gateway beside a packet engine.\n"
         "\n"
         "  --headless       run without windows; monitor text goes to standard output\n"
         "  --settings FILE  use FILE as the settings store (INI, group [SETTINGS])\n"
         "  --version        print the version and exit\n"
         "  --help           print this help and exit\n"
         "\n"
         "Headless mode stops cleanly on SIGINT or SIGTERM.\n";
}

}  // namespace kelvarin
