#include "app/ProgramMain.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/SignalWatcher.h"
#include "base/Version.h"
#include "settings/IniSettingsStore.h"
#include "settings/SettingsCommands.h"

namespace kelvarin {
namespace {

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int ProgramMain(int& argc, char** argv, Program program, DesktopEntry desktop) {
  const CommandLine cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), program);
  if (!cl.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", ProgramName(program), cl.error.c_str(),
                 UsageText(program).c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(UsageText(program).c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("%.*s\n", static_cast<int>(VersionText().size()), VersionText().data());
    return 0;
  }
  if (cl.helpSettings) {
    ListSettingsKeys(std::cout);
    return 0;
  }
  const QString settingsPath =
      cl.settingsFile ? QString::fromLocal8Bit(cl.settingsFile->c_str()) : DefaultSettingsPath();
  if (!cl.sets.empty() || !cl.gets.empty()) {
    // Settings commands edit the file and exit; no station, no window.
    const std::string fileName = settingsPath.toLocal8Bit().toStdString();
    if (!cl.sets.empty()) {
      const int ready = PrepareSettingsDirectory(fileName, cl.createDirs, std::cerr);
      if (ready != kSettingsCommandOk) return ready;
    }
    IniSettingsStore store(settingsPath);
    const char* name = ProgramName(program);
    if (const auto& problem = store.loadProblem()) {
      std::fprintf(stderr, "%s: cannot read the settings file %s: %s\n", name, fileName.c_str(),
                   problem->c_str());
      return kSettingsWriteFailed;
    }
    store.SetWriteFailureHandler(
        [name](const std::string& text) { std::fprintf(stderr, "%s: %s\n", name, text.c_str()); });
    int code = SetSettings(store, cl.sets, fileName, std::cout, std::cerr);
    if (code == kSettingsCommandOk) code = GetSettings(store, cl.gets, std::cout, std::cerr);
    return code;
  }
  // Before the application object starts any thread: see SignalWatcher.
  SignalWatcher::BlockWatchedSignals();
  if (!cl.headless && desktop != nullptr) return desktop(argc, argv, settingsPath);
  QCoreApplication app(argc, argv);
  // Everything Qt keeps per application is kept under the desktop program's
  // names, so both programs share it.
  QCoreApplication::setOrganizationName(Latin1(kCompanyKey));
  QCoreApplication::setApplicationName(Latin1(kAppName));
  HeadlessOptions options;
  options.monitorOnce = cl.monitorOnce;
  options.verdictsOnly = cl.verdictsOnly;
  return RunHeadless(settingsPath, options);
}

}  // namespace kelvarin
