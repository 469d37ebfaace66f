#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace kelvarin {
namespace {

// The daemon takes the headless program's options, --headless included, so
// a service written for either runs with the other; the Qt platform option
// only means something where there are windows.
TEST(CommandLineTest, BothProgramsReadTheHeadlessOptions) {
  const std::vector<std::string> args = {"--headless",        "--settings", "/etc/k.conf", "--set",
                                         "MYCALL0=N0CALL-10", "--get",      "Port"};
  for (Program program : {Program::kDesktop, Program::kDaemon}) {
    SCOPED_TRACE(ProgramName(program));
    const CommandLine cl = ParseCommandLine(args, program);
    EXPECT_EQ(cl.error, "");
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.settingsFile, "/etc/k.conf");
    EXPECT_EQ(cl.sets, std::vector<std::string>{"MYCALL0=N0CALL-10"});
    EXPECT_EQ(cl.gets, std::vector<std::string>{"Port"});
  }
}

TEST(CommandLineTest, PlatformIsADesktopOption) {
  const CommandLine desktop = ParseCommandLine({"-platform", "offscreen"}, Program::kDesktop);
  EXPECT_EQ(desktop.error, "");
  EXPECT_EQ(desktop.platform, "offscreen");
  EXPECT_EQ(ParseCommandLine({"-platform"}, Program::kDesktop).error,
            "-platform needs a platform name");
  EXPECT_EQ(ParseCommandLine({"-platform", "offscreen"}, Program::kDaemon).error,
            "unknown option: -platform");
}

TEST(CommandLineTest, UsageNamesTheProgram) {
  EXPECT_EQ(UsageText(Program::kDesktop).rfind("Usage: kelvarin [", 0), 0u);
  EXPECT_EQ(UsageText(Program::kDaemon).rfind("Usage: kelvarind [", 0), 0u);
}

}  // namespace
}  // namespace kelvarin
