#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "app/SignalWatcher.h"
#include "base/Version.h"
#include "desktop/DesktopApp.h"
#include "settings/IniSettingsStore.h"
#include "settings/SettingsCommands.h"

int main(int argc, char** argv) {
  using namespace kelvarin;
  const CommandLine cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.error.empty()) {
    std::fprintf(stderr, "kelvarin: %s\n%s", cl.error.c_str(), UsageText());
    return 2;
  }
  if (cl.help) {
    std::fputs(UsageText(), stdout);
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
    if (const auto& problem = store.loadProblem()) {
      std::fprintf(stderr, "kelvarin: cannot read the settings file %s: %s\n", fileName.c_str(),
                   problem->c_str());
      return kSettingsWriteFailed;
    }
    store.SetWriteFailureHandler(
        [](const std::string& text) { std::fprintf(stderr, "kelvarin: %s\n", text.c_str()); });
    int code = SetSettings(store, cl.sets, fileName, std::cout, std::cerr);
    if (code == kSettingsCommandOk) code = GetSettings(store, cl.gets, std::cout, std::cerr);
    return code;
  }
  // Before the application object starts any thread: see SignalWatcher.
  SignalWatcher::BlockWatchedSignals();
  if (!cl.headless) {
    QApplication app(argc, argv);
    DesktopApp::SetCompanyKey();
    return RunDesktop(settingsPath);
  }
  QCoreApplication app(argc, argv);
  DesktopApp::SetCompanyKey();
  return RunHeadless(settingsPath);
}
