#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/DesktopRunner.h"
#include "app/DisplayCheck.h"
#include "app/ProgramMain.h"
#include "desktop/DesktopApp.h"

namespace {

int StartDesktop(int& argc, char** argv, const QString& settingsPath) {
  using namespace kelvarin;
  // Without a display Qt would abort with a core dump and a hint about
  // platform plugins; say what to run instead.
  if (!CanShowWindows(argc, argv, [](const char* name) { return std::getenv(name); })) {
    std::fprintf(stderr, "%s\n", NoDisplayMessage());
    return 1;
  }
  QApplication app(argc, argv);
  DesktopApp::SetCompanyKey();
  return RunDesktop(settingsPath);
}

}  // namespace

int main(int argc, char** argv) {
  return kelvarin::ProgramMain(argc, argv, kelvarin::Program::kDesktop, StartDesktop);
}
