#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "settings/IniSettingsStore.h"
#include "settings/SettingsCommands.h"
#include "digi/PortRecord.h"

namespace kelvarin {
namespace {

class SettingsCommandsTest : public ::testing::Test {
 protected:
  QString Path() const { return dir_.filePath(QStringLiteral("kelvarin.conf")); }

  int Set(const std::vector<std::string>& assignments) {
    IniSettingsStore store(Path());
    out_.str("");
    err_.str("");
    return SetSettings(store, assignments, "kelvarin.conf", out_, err_);
  }

  int Get(const std::vector<std::string>& keys) {
    IniSettingsStore store(Path());
    out_.str("");
    err_.str("");
    return GetSettings(store, keys, out_, err_);
  }

  std::string FileText() const {
    QFile file(Path());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }

  QTemporaryDir dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// Each kind is written in the form the program reads, and the station's own
// loader sees the values; --get then shows them as stored.
TEST_F(SettingsCommandsTest, SetValuesAreWrittenInTheirKindAndReadBack) {
  ASSERT_EQ(Set({"MYCALL0=N0CALL-10", "VIAPATH0=WIDE1-1,WIDE2-2", "WIDEN0=yes", "MAXHOPS0=4",
                 "MONITORHEADCOLOR=0x0000FF", "XPATHS_COUNT0=1", "XPATHS_CALL0-0=WIDE1",
                 "XPATHS_RP0-0=00000000 ffffffff"}),
            kSettingsCommandOk)
      << err_.str();
  EXPECT_NE(out_.str().find("wrote MYCALL0"), std::string::npos);

  const std::string text = FileText();
  EXPECT_NE(text.find("[SETTINGS]"), std::string::npos);
  EXPECT_NE(text.find("MYCALL0=N0CALL-10\n"), std::string::npos);
  EXPECT_NE(text.find("WIDEN0=1\n"), std::string::npos);
  EXPECT_NE(text.find("MONITORHEADCOLOR=255\n"), std::string::npos);

  IniSettingsStore store(Path());
  EXPECT_EQ(store.GetProfileString(kSettingsSection, "VIAPATH0", ""), "WIDE1-1,WIDE2-2");
  const PortRecord port = CreatePortRecord(store, 0);
  EXPECT_EQ(port.myCall, "N0CALL-10");
  EXPECT_TRUE(port.wideN);
  EXPECT_EQ(port.maxHops, 4);
  ASSERT_EQ(port.crossPaths.size(), 1u);
  EXPECT_EQ(port.crossPaths[0].ports, (std::vector<std::int32_t>{0, -1}));

  ASSERT_EQ(Get({"MYCALL0", "XPATHS_RP0-0"}), kSettingsCommandOk);
  const std::string shown = out_.str();
  EXPECT_EQ(shown.rfind("MYCALL0=N0CALL-10\n", 0), 0u) << shown;
  EXPECT_NE(shown.find("the station's call on port n"), std::string::npos);
  EXPECT_NE(shown.find("XPATHS_RP0-0=00000000ffffffff\n"), std::string::npos);
  EXPECT_EQ(shown.find("default: not in"), std::string::npos);
}

TEST_F(SettingsCommandsTest, GetShowsTheDefaultOfAMissingKeyAndMarksIt) {
  ASSERT_EQ(Get({"MAXHOPS0", "BTEXT3", "MONITORTEXTFONT"}), kSettingsCommandOk);
  const std::string shown = out_.str();
  EXPECT_EQ(shown.rfind("MAXHOPS0=3\n# default: not in the settings file\n", 0), 0u) << shown;
  EXPECT_NE(shown.find("# MAXHOPS<n>: hop limit"), std::string::npos);
  EXPECT_NE(shown.find("BTEXT3=Kelvarin\n# default"), std::string::npos);
  EXPECT_NE(shown.find("MONITORTEXTFONT=\n# not in the settings file\n"), std::string::npos);
  EXPECT_TRUE(FileText().empty()) << "reading must not create the file";
}

TEST_F(SettingsCommandsTest, GetSaysWhenAStoredNumberIsNotOne) {
  {
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SETTINGS]\nMAXHOPS0=lots\n");
  }
  ASSERT_EQ(Get({"MAXHOPS0"}), kSettingsCommandOk);
  EXPECT_EQ(
      out_.str().rfind("MAXHOPS0=lots\n# not an integer: the program uses the default 3\n", 0), 0u)
      << out_.str();
}

// Anything refused leaves the file as it was, even when other assignments in
// the same command were good, and the message names the key.
TEST_F(SettingsCommandsTest, RefusedAssignmentsWriteNothingAndExitWithTwo) {
  struct Case {
    std::string assignment;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"NOSUCHKEY=1", "unknown settings key \"NOSUCHKEY\""},
      {"mycall0=N0CALL", "did you mean MYCALL0?"},
      {"MYCALL100=N0CALL", "unknown settings key \"MYCALL100\""},
      {"MAXHOPS0=lots", "MAXHOPS0: \"lots\" is not an integer"},
      {"WIDEN0=maybe", "WIDEN0: \"maybe\" is not 1 or 0"},
      {"MYCALL0=N0CALL-10XXXXXXXXXXXXX", "MYCALL0: the text is 22 characters long; at most 19"},
      {"XPATHS_RP0-0=000", "XPATHS_RP0-0: hex digits come in pairs"},
      {"XPATHS_RP0-0=000000", "XPATHS_RP0-0: the value is a whole number of 4-byte values"},
      {"MONITORTEXTFONT=00", "MONITORTEXTFONT: the value is 60 bytes"},
      {"MYCALL0", "--set takes KEY=VALUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    EXPECT_EQ(Set({"BTEXT0=hello", c.assignment}), kSettingsRefused);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_TRUE(FileText().empty());
  }
}

TEST_F(SettingsCommandsTest, GetRefusesUnknownKeysButShowsTheKnownOnes) {
  EXPECT_EQ(Get({"MYCALL0", "NOSUCHKEY"}), kSettingsRefused);
  EXPECT_NE(err_.str().find("unknown settings key \"NOSUCHKEY\""), std::string::npos);
  EXPECT_EQ(out_.str().rfind("MYCALL0=NOCALL\n", 0), 0u);
}

TEST_F(SettingsCommandsTest, AFileThatCannotBeWrittenExitsWithOne) {
  {
    QFile blocker(dir_.filePath(QStringLiteral("notadir")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  IniSettingsStore store(dir_.filePath(QStringLiteral("notadir/kelvarin.conf")));
  EXPECT_EQ(SetSettings(store, std::vector<std::string>{"MYCALL0=N0CALL"}, "x", out_, err_),
            kSettingsWriteFailed);
  EXPECT_NE(err_.str().find("could not write MYCALL0"), std::string::npos);
}

}  // namespace
}  // namespace kelvarin
