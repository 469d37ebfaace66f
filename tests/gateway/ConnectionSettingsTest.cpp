#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "settings/MemorySettingsStore.h"
#include "gateway/AprsLogin.h"
#include "gateway/ServerAddress.h"
#include "gateway/ServerList.h"

namespace kelvarin {
namespace {

TEST(ParseAprsServer, SplitsHostAndPort) {
  struct Case {
    const char* setting;
    const char* host;
    std::uint16_t port;
  } cases[] = {
      {"host:14580", "host", 14580},
      {"host", "host", 23},
      {"host:0", "host", 23},
      {"host:x", "host", 23},
      {"host:", "host", 23},
      {"host;14580", "host;14580", 23},  // only ':' separates the host
      {"host:14580;x", "host", 14580},
      {"::host::14580", "host", 14580},  // runs of colons count as one
      {"host:14580abc", "host", 14580},  // leading digits
      {"host:-5", "host", 23},
      {"host:65535", "host", 65535},
      {"host:65536", "host", 23},  // no TCP port
      {"host:99999999999999999999", "host", 23},
      {"", "", 23},
      {":::", ":::", 23},  // no host before a colon: the whole setting
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    ServerAddress address = ParseAprsServer(c.setting);
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
  }
}

TEST(AprsLogin, EmptyLoginOrPasswordGivesMyCallAndDefaultPassword) {
  MemorySettingsStore store;
  struct Case {
    const char* login;
    const char* password;
    const char* user;
    const char* pass;
  } cases[] = {
      {"N0CALL", "12345", "N0CALL", "12345"},
      {"", "12345", "NOCALL", "ZUDOZAZEV350"},
      {"N0CALL", "", "NOCALL", "ZUDOZAZEV350"},
      {"", "", "NOCALL", "ZUDOZAZEV350"},
  };
  for (const auto& c : cases) {
    AprsLogin login = SubstituteLogin(c.login, c.password, store);
    EXPECT_EQ(login.login, c.user);
    EXPECT_EQ(login.password, c.pass);
  }
  store.WriteProfileString(kSettingsSection, "MYCALL", "N0GATE");
  EXPECT_EQ(SubstituteLogin("N0CALL", "", store).login, "N0GATE");
}

std::vector<std::string> Read(const std::string& text) {
  std::istringstream in(text);
  return ReadServerList(in);
}

TEST(ServerList, ReadsEntriesSkippingCommentsEmptyLinesAndCarriageReturns) {
  EXPECT_EQ(Read("; public servers\r\n\r\nhost1:23\r\nhost2:14580"),
            (std::vector<std::string>{"host1:23", "host2:14580"}));
  // CR alone ends nothing: the lines run together
  EXPECT_EQ(Read("host1:23\rhost2:23\r"), (std::vector<std::string>{"host1:23host2:23"}));
  // entries are kept as written, blanks and all; only a leading ';' comments
  EXPECT_EQ(Read("  spaced :23 \n;x\nhost;1\n"),
            (std::vector<std::string>{"  spaced :23 ", "host;1"}));
  const std::string longLine(1500, 'h');
  EXPECT_EQ(Read(longLine + "\n"),
            (std::vector<std::string>{longLine.substr(0, 1000), longLine.substr(1000)}));
  EXPECT_EQ(Read(std::string(1000, 'k') + "\n"),
            (std::vector<std::string>{std::string(1000, 'k')}));
  EXPECT_TRUE(Read("").empty());
}

TEST(ServerList, AppendCreatesTheFileAndAddsCrLf) {
  auto dir = std::filesystem::temp_directory_path() /
             ("kelvarin-serverlist-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / "aprserve.txt";
  std::filesystem::remove(path);

  EXPECT_EQ(ServerListEntries(path), (std::vector<std::string>{std::string(kDefaultServerEntry)}));
  EXPECT_EQ(kDefaultServerEntry.substr(kDefaultServerEntry.size() - 3), ":23");

  ASSERT_TRUE(ServerListAppend("host1:23", path));
  {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << ";comment";  // a last line without line end
  }
  ASSERT_TRUE(ServerListAppend("host2:14580", path));
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "host1:23\r\n;commenthost2:14580\r\n");
  EXPECT_EQ(ServerListEntries(path), (std::vector<std::string>{"host1:23"}));

  EXPECT_FALSE(ServerListAppend("host3:23", dir / "missing-dir" / "aprserve.txt"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelvarin
