#include <cstdio>
#include <cstring>

#include "app/Version.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%.*s\n", static_cast<int>(kelvarin::VersionText().size()),
                  kelvarin::VersionText().data());
      return 0;
    }
  }
  std::printf("Kelvarin: the station is not built yet.\n");
  return 0;
}
