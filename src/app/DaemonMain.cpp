// kelvarind: the headless station in a program that links no window library,
// for services and machines without a display.
#include "app/ProgramMain.h"

int main(int argc, char** argv) {
  return kelvarin::ProgramMain(argc, argv, kelvarin::Program::kDaemon, nullptr);
}
