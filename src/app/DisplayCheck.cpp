#include "app/DisplayCheck.h"

#include <string_view>

namespace kelvarin {
namespace {

bool IsSet(const EnvLookup& env, const char* name) {
  const char* value = env(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool CanShowWindows(int argc, const char* const* argv, const EnvLookup& env) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "-platform") return true;
  }
  return IsSet(env, "QT_QPA_PLATFORM") || IsSet(env, "DISPLAY") || IsSet(env, "WAYLAND_DISPLAY");
}

const char* NoDisplayMessage() {
  return "kelvarin: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
         "kelvarind or kelvarin --headless runs the station without windows";
}

}  // namespace kelvarin
