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
    } else if (a == "--create-dirs") {
      cl.createDirs = true;
    } else if (a == "--help-settings") {
      cl.helpSettings = true;
    } else if (a == "--set" || a == "--get") {
      if (i + 1 >= args.size()) {
        cl.error = a == "--set" ? "--set needs KEY=VALUE" : "--get needs a settings key";
        return cl;
      }
      (a == "--set" ? cl.sets : cl.gets).push_back(args[++i]);
    } else if (a.rfind("--set=", 0) == 0) {
      cl.sets.push_back(a.substr(6));
    } else if (a.rfind("--get=", 0) == 0) {
      cl.gets.push_back(a.substr(6));
    } else {
      cl.error = "unknown option: " + a;
      return cl;
    }
  }
  return cl;
}

const char* UsageText() {
  return "Usage: kelvarin [--headless] [--settings FILE]\n"
         "       kelvarin [--headless] [--settings FILE] [--create-dirs] --set KEY=VALUE ...\n"
         "       kelvarin [--headless] [--settings FILE] --get KEY ...\n"
         "APRS digipeater and Internet gateway beside a packet engine.\n"
         "\n"
         "  --headless       run without windows; monitor text goes to standard output\n"
         "  --settings FILE  use FILE as the settings store (INI, group [SETTINGS])\n"
         "  --set KEY=VALUE  write a setting and exit (repeatable; nothing is written\n"
         "                   when any key is unknown or any value does not fit)\n"
         "  --create-dirs    let --set make the settings file's missing directories\n"
         "  --get KEY        print a setting, or its default, with its meaning and exit\n"
         "  --help-settings  list every settings key with its default and meaning\n"
         "  --version        print the version and exit\n"
         "  --help           print this help and exit\n"
         "\n"
         "Headless mode stops cleanly on SIGINT or SIGTERM, reads the port settings\n"
         "again on SIGHUP and sends the beacons now on SIGUSR1. See kelvarin(1).\n";
}

}  // namespace kelvarin
