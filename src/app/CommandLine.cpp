#include "app/CommandLine.h"

namespace kelvarin {

CommandLine ParseCommandLine(const std::vector<std::string>& args, Program program) {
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
    } else if (a == "-platform" && program == Program::kDesktop) {
      if (i + 1 >= args.size()) {
        cl.error = "-platform needs a platform name";
        return cl;
      }
      cl.platform = args[++i];
    } else if (a == "--monitor-once") {
      cl.monitorOnce = true;
    } else if (a == "--verdicts-only") {
      cl.verdictsOnly = true;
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

const char* ProgramName(Program program) {
  return program == Program::kDaemon ? "kelvarind" : "kelvarin";
}

std::string UsageText(Program program) {
  if (program == Program::kDaemon) {
    return "Usage: kelvarind [--monitor-once | --verdicts-only] [--settings FILE]\n"
           "       kelvarind [--settings FILE] [--create-dirs] --set KEY=VALUE ...\n"
           "       kelvarind [--settings FILE] --get KEY ...\n"
           "The Kelvarin station without windows: APRS digipeater and Internet gateway\n"
           "beside a packet engine. Monitor text goes to standard output.\n"
           "\n"
           "  --headless       accepted and ignored: kelvarind never opens a window\n"
           "  --monitor-once   print each monitor block once, under its own tab only\n"
           "                   (not again under \"All\")\n"
           "  --verdicts-only  print only the verdict and event lines\n"
           "  --settings FILE  use FILE as the settings store (INI, group [SETTINGS])\n"
           "  --set KEY=VALUE  write a setting and exit (repeatable; nothing is written\n"
           "                   when any key is unknown or any value does not fit)\n"
           "  --create-dirs    let --set make the settings file's missing directories\n"
           "  --get KEY        print a setting, or its default, with its meaning and exit\n"
           "  --help-settings  list every settings key with its default and meaning\n"
           "  --version        print the version and exit\n"
           "  --help           print this help and exit\n"
           "\n"
           "It stops cleanly on SIGINT or SIGTERM, reads the port settings again on\n"
           "SIGHUP, sends the beacons now on SIGUSR1 and prints the counters and heard\n"
           "lists on SIGUSR2. See kelvarind(1).\n";
  }
  return "Usage: kelvarin [--headless [--monitor-once | --verdicts-only]] [--settings FILE]\n"
         "       kelvarin [--headless] [--settings FILE] [--create-dirs] --set KEY=VALUE ...\n"
         "       kelvarin [--headless] [--settings FILE] --get KEY ...\n"
         "APRS digipeater and Internet gateway beside a packet engine.\n"
         "\n"
         "  --headless       run without windows; monitor text goes to standard output\n"
         "                   (kelvarind is the same station without window libraries)\n"
         "  --monitor-once   headless: print each monitor block once, under its own\n"
         "                   tab only (not again under \"All\")\n"
         "  --verdicts-only  headless: print only the verdict and event lines\n"
         "  --settings FILE  use FILE as the settings store (INI, group [SETTINGS])\n"
         "  --set KEY=VALUE  write a setting and exit (repeatable; nothing is written\n"
         "                   when any key is unknown or any value does not fit)\n"
         "  --create-dirs    let --set make the settings file's missing directories\n"
         "  --get KEY        print a setting, or its default, with its meaning and exit\n"
         "  --help-settings  list every settings key with its default and meaning\n"
         "  --version        print the version and exit\n"
         "  --help           print this help and exit\n"
         "  -platform NAME   the window system for Qt (xcb, wayland, offscreen, ...)\n"
         "\n"
         "Headless mode stops cleanly on SIGINT or SIGTERM, reads the port settings\n"
         "again (and reopens the traffic log) on SIGHUP, sends the beacons now on\n"
         "SIGUSR1 and prints the counters and heard lists on SIGUSR2. See kelvarin(1).\n";
}

}  // namespace kelvarin
