#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/DisplayCheck.h"

namespace kelvarin {
namespace {

struct Case {
  const char* what;
  std::vector<const char*> args;
  std::map<std::string, std::string> env;
  bool canShow;
};

TEST(DisplayCheckTest, WindowsNeedADisplayOrAChosenPlatform) {
  const std::vector<Case> cases = {
      {"nothing set", {"kelvarin"}, {}, false},
      {"empty values count as unset",
       {"kelvarin"},
       {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
       false},
      {"other variables do not help", {"kelvarin", "--settings", "x"}, {{"HOME", "/root"}}, false},
      {"X display", {"kelvarin"}, {{"DISPLAY", ":0"}}, true},
      {"Wayland display", {"kelvarin"}, {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
      {"platform in the environment", {"kelvarin"}, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
      {"platform on the command line", {"kelvarin", "-platform", "offscreen"}, {}, true},
      {"the program's own name is no option", {"-platform"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EnvLookup env = [&c](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(CanShowWindows(static_cast<int>(c.args.size()), c.args.data(), env), c.canShow);
  }
}

}  // namespace
}  // namespace kelvarin
