#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "digi/PortRecord.h"
#include "settings/IniSettingsStore.h"
#include "settings/SettingsCommands.h"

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

// Values of the right kind that still cannot be right on the air or in the
// program are refused as the property pages refuse them: calls that are not
// AX.25 calls, positions the Station page would not make, integers out of
// range. A file that holds settings already is left byte for byte as it was,
// whichever assignment of the command is bad; values just inside every
// limit are taken.
TEST_F(SettingsCommandsTest, ValuesOutsideTheirRulesAreRefusedAndTheFileKept) {
  ASSERT_EQ(Set({"MYCALL0=N0CALL-1", "BTEXT0=before"}), kSettingsCommandOk) << err_.str();
  const std::string before = FileText();

  struct Case {
    std::string assignment;
    std::string message;  // empty: the value is taken
  };
  const std::string call = "is not an AX.25 call";
  const std::vector<Case> cases = {
      // the port's call, the global call, aliases and the beacons' destination are calls
      {"MYCALL0=N0CALL-99", call},
      {"MYCALL0=N0CALL-16", call},
      {"MYCALL0=toolong", call},
      {"MYCALL0=TOOLONG", call},
      {"MYCALL0=", call},
      {"MYCALL0=N0CALL-", call},
      {"MYCALL0=N0 CALL", call},
      {"MYCALL=N0CALL-99", call},
      {"ALIAS0-0=WIDE1-1*", call},
      {"TOCALL=AP-TQV", call},
      {"MYCALL0=N0CALL-15", ""},
      {"MYCALL0=N0CALL-0", ""},
      {"ALIAS0-0=WIDE2", ""},
      // latitudes and longitudes in the report form, within the globe
      {"LATITUDE0=banana", "is not a latitude"},
      {"LATITUDE0=4903.50E", "is not a latitude"},
      {"LATITUDE0=9000.01N", "is not a latitude"},
      {"LATITUDE0=4960.00N", "is not a latitude"},
      {"LATITUDE0=49.0583", "is not a latitude"},
      {"LONGITUDE0=07201.75N", "is not a longitude"},
      {"LONGITUDE0=18000.01W", "is not a longitude"},
      {"LONGITUDE0=7201.75W", "is not a longitude"},
      {"POSLATITUDE0=N", "is not a latitude"},
      {"LATITUDE0=9000.00S", ""},
      {"LONGITUDE0=18000.00E", ""},
      {"LATITUDE0=0.0", ""},
      // the Station page's own field form, with its degree byte
      {"LATITUDET0=4903.50N", "set LATITUDE<n> instead"},
      {"LONGITUDET0=W 072\xC2\xB0"
       "01.75'",
       "set LONGITUDE<n> instead"},
      {"LATITUDET0=N049\xB0"
       "03.50'",
       ""},
      {"LONGITUDET0=W 072\xB0"
       "01.75'",
       ""},
      // integers within what the key means
      {"MAXHOPS0=-5", "MAXHOPS0: -5 is out of range: 0 or more"},
      {"DUPETIME0=-1", "out of range"},
      {"RF2I-0=3", "RF2I-0: 3 is out of range: 0 to 2"},
      {"Port=0", "Port: 0 is out of range: 1 to 65535"},
      {"Port=65536", "out of range"},
      {"ALIAS0=1001", "out of range: 0 to 1000"},
      {"MONITORTXCOLOR=0x01000000", "out of range: 0 to 16777215"},
      {"POSICON0=256", "out of range: 0 to 255"},
      {"MAXHOPS0=0", ""},
      {"RF2I-0=2", ""},
      {"Port=65535", ""},
      {"MONITORTXCOLOR=0xFFFFFF", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    const int code = Set({"BTEXT0=after", c.assignment, "WIDEN0=1"});
    if (c.message.empty()) {
      EXPECT_EQ(code, kSettingsCommandOk) << err_.str();
      EXPECT_EQ(err_.str(), "");
      // put the file back for the next case
      QFile::remove(Path());
      ASSERT_EQ(Set({"MYCALL0=N0CALL-1", "BTEXT0=before"}), kSettingsCommandOk);
      continue;
    }
    EXPECT_EQ(code, kSettingsRefused);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("nothing was written"), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(FileText(), before);
  }
}

// --set into a directory that does not exist is refused and makes nothing,
// unless the operator asks for the directories; a file in the way of the
// directory is refused either way.
TEST_F(SettingsCommandsTest, SettingsDirectoryMustExistUnlessAskedToMakeIt) {
  {
    QFile blocker(dir_.filePath(QStringLiteral("afile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  const std::string root = dir_.path().toStdString();
  struct Case {
    std::string path;
    bool createDirs;
    int code;
    std::string message;
    bool directoryAfter;
  };
  const std::vector<Case> cases = {
      {root + "/kelvarin.conf", false, kSettingsCommandOk, "", true},
      {root + "/missing/deeper/kelvarin.conf", false, kSettingsRefused,
       "/missing/deeper does not exist; nothing was written to", false},
      {root + "/afile/kelvarin.conf", false, kSettingsRefused, "afile is not a directory", false},
      {root + "/afile/kelvarin.conf", true, kSettingsRefused, "afile is not a directory", false},
      {root + "/made/deeper/kelvarin.conf", true, kSettingsCommandOk, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    err_.str("");
    EXPECT_EQ(PrepareSettingsDirectory(c.path, c.createDirs, err_), c.code);
    if (c.message.empty()) {
      EXPECT_EQ(err_.str(), "");
    } else {
      EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    }
    const QString directory = QFileInfo(QString::fromStdString(c.path)).absolutePath();
    EXPECT_EQ(QFileInfo(directory).isDir(), c.directoryAfter);
  }
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("missing"))));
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
