#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "digi/PortRecord.h"
#include "gateway/AprsLogin.h"
#include "gateway/I2rfSettings.h"
#include "monitor/MonitorSettings.h"
#include "settings/Keys.h"
#include "settings/MemorySettingsStore.h"
#include "settings/SettingsKeys.h"

namespace kelvarin {
namespace {

struct KeyCase {
  std::string key;
  std::string pattern;  // empty: the key is unknown
  std::vector<int> numbers;
};

// Concrete keys as the program forms them, the patterns they belong to, and
// names that look close but that no part of the program reads.
TEST(SettingsKeysTest, ConcreteKeysFindTheirRow) {
  const std::vector<KeyCase> cases = {
      // global keys, letter case as stored
      {"ComputerName", "ComputerName", {}},
      {"Port", "Port", {}},
      {"MYCALL", "MYCALL", {}},
      {"TOCALL", "TOCALL", {}},
      {"I2RF_FILTER", "I2RF_FILTER", {}},
      // per-port keys, including names that begin like a shorter one
      {"MYCALL0", "MYCALL%n", {0}},
      {"MYCALL99", "MYCALL%n", {99}},
      {"TRACEN0", "TRACEN%n", {0}},
      {"TRACESUB3", "TRACESUB%n", {3}},
      {"WIDENASTRACEN5", "WIDENASTRACEN%n", {5}},
      {"RF2I-1", "RF2I-%n", {1}},
      {"I2RF_RP_1", "I2RF_RP_%n", {1}},
      // list keys: the port first for aliases, last for cross-port entries
      {"ALIAS0", "ALIAS%n", {0}},
      {"ALIAS0-3", "ALIAS%n-%i", {0, 3}},
      {"XPATHS_CALL2-0", "XPATHS_CALL%i-%n", {2, 0}},
      {"XPATHS_RP10-1", "XPATHS_RP%i-%n", {10, 1}},
      {"I2RF_FILTER-7", "I2RF_FILTER-%i", {7}},
      // monitor numbers go two beyond the last port
      {"PANESIZE1-3", "PANESIZE1-%m", {3}},
      {"PANESIZE2-101", "PANESIZE2-%m", {101}},
      // unknown: numbers the program never forms, other case, stray text
      {"MYCALL00", "", {}},
      {"MYCALL-1", "", {}},
      {"MYCALL100", "", {}},
      {"PANESIZE1-102", "", {}},
      {"PANESIZE3-0", "", {}},
      {"mycall0", "", {}},
      {"PORT", "", {}},
      {"MYCALL0 ", "", {}},
      {"ALIAS0-", "", {}},
      {"RF2I0", "", {}},
      {"XPATHS_RP0", "", {}},
      {"BTEXT", "", {}},
      {"MYCALL1234567890", "", {}},
      {"", "", {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    auto match = FindSettingsKey(c.key);
    if (c.pattern.empty()) {
      EXPECT_FALSE(match.has_value());
      continue;
    }
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->row->pattern, c.pattern);
    EXPECT_EQ(match->numbers, c.numbers);
  }
}

TEST(SettingsKeysTest, UnknownKeysCloseToAKnownOneGetAHint) {
  EXPECT_NE(UnknownKeyHint("mycall0").find("MYCALL0"), std::string::npos);
  EXPECT_NE(UnknownKeyHint("PORT").find("Port"), std::string::npos);
  EXPECT_NE(UnknownKeyHint("MYCALL100").find("0 to 99"), std::string::npos);
  EXPECT_EQ(UnknownKeyHint("NOSUCHKEY"), "");
}

// A concrete key made from a pattern, with 1, 2, ... for its numbers.
std::string Sample(std::string_view pattern) {
  std::string key;
  int next = 1;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == '%') {
      key += std::to_string(next++);
      ++p;
    } else {
      key += pattern[p];
    }
  }
  return key;
}

// Every row is reachable (no earlier row swallows its keys) and its default
// is a value of its own kind that fits its length limit.
TEST(SettingsKeysTest, EveryRowIsReachableAndItsDefaultFitsItsKind) {
  std::set<std::string_view> patterns;
  for (const SettingsKeyRow& row : SettingsKeyTable()) {
    SCOPED_TRACE(std::string(row.pattern));
    EXPECT_TRUE(patterns.insert(row.pattern).second) << "listed twice";
    auto match = FindSettingsKey(Sample(row.pattern));
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->row, &row);
    EXPECT_FALSE(row.meaning.empty());
    if (!row.defaultValue) continue;
    switch (row.kind) {
      case SettingsKind::Int:
        EXPECT_EQ(std::to_string(ParseStoredInt(*row.defaultValue, -12345)), *row.defaultValue);
        break;
      case SettingsKind::Bool:
        EXPECT_TRUE(*row.defaultValue == "0" || *row.defaultValue == "1");
        break;
      case SettingsKind::Text:
        if (row.maxLength != 0) EXPECT_LE(row.defaultValue->size(), row.maxLength);
        break;
      case SettingsKind::Binary:
        ADD_FAILURE() << "binary keys have no default value";
        break;
    }
  }
}

// A store that hands out what it holds and notes every key read, with the
// kind of read and the default the reader passed.
class ReadRecordingStore : public MemorySettingsStore {
 public:
  struct Read {
    std::string key;
    char kind;  // 'i' integer, 's' text, 'b' binary
    std::string def;
  };
  int GetProfileInt(std::string_view section, std::string_view key, int def) const override {
    reads.push_back({std::string(key), 'i', std::to_string(def)});
    return MemorySettingsStore::GetProfileInt(section, key, def);
  }
  std::string GetProfileString(std::string_view section, std::string_view key,
                               std::string_view def) const override {
    reads.push_back({std::string(key), 's', std::string(def)});
    return MemorySettingsStore::GetProfileString(section, key, def);
  }
  std::optional<std::vector<std::uint8_t>> GetProfileBinary(std::string_view section,
                                                            std::string_view key) const override {
    reads.push_back({std::string(key), 'b', ""});
    return MemorySettingsStore::GetProfileBinary(section, key);
  }
  mutable std::vector<Read> reads;
};

// The loaders of the running station read only keys of the table, in the
// table's kind and with the table's default: the table documents what the
// program really does. Counts are stored so that the list keys are read too.
TEST(SettingsKeysTest, LoadersReadTableKeysWithTheTableDefaults) {
  ReadRecordingStore store;
  store.WriteProfileInt(kSettingsSection, "ALIAS1", 1);
  store.WriteProfileInt(kSettingsSection, "XPATHS_COUNT1", 1);
  store.WriteProfileInt(kSettingsSection, "I2RF_FILTER", 1);

  const std::vector<std::function<void()>> loaders = {
      [&] { CreatePortRecord(store, 1); },
      [&] { LoadI2rfSettings(store); },
      [&] { LoadMonitorSettings(store); },
      [&] { SubstituteLogin("", "", store); },
  };
  for (const auto& load : loaders) load();

  ASSERT_FALSE(store.reads.empty());
  std::set<std::string> seen;
  for (const auto& read : store.reads) {
    SCOPED_TRACE(read.key);
    seen.insert(read.key);
    auto match = FindSettingsKey(read.key);
    ASSERT_TRUE(match.has_value()) << "read but not in the key table";
    const SettingsKeyRow& row = *match->row;
    switch (read.kind) {
      case 'i':
        EXPECT_TRUE(row.kind == SettingsKind::Int || row.kind == SettingsKind::Bool);
        // Counts that this test stored are read with 0, as the table says.
        ASSERT_TRUE(row.defaultValue.has_value());
        EXPECT_EQ(read.def, *row.defaultValue);
        break;
      case 's':
        EXPECT_EQ(row.kind, SettingsKind::Text);
        ASSERT_TRUE(row.defaultValue.has_value());
        EXPECT_EQ(read.def, *row.defaultValue);
        break;
      case 'b':
        EXPECT_EQ(row.kind, SettingsKind::Binary);
        break;
    }
  }
  // The list entries were reached, so the check above covered them.
  EXPECT_TRUE(seen.count("ALIAS1-0"));
  EXPECT_TRUE(seen.count("XPATHS_RP0-1"));
  EXPECT_TRUE(seen.count("I2RF_FILTER-0"));
}

TEST(SettingsKeysTest, DisplayPatternShowsPlaceholdersInAngleBrackets) {
  EXPECT_EQ(DisplayPattern("ALIAS%n-%i"), "ALIAS<n>-<i>");
  EXPECT_EQ(DisplayPattern("TOCALL"), "TOCALL");
}

// A typed key forms its name with the numbers in the pattern's order, reads
// the table's default for a missing key, cuts a longer stored text to the
// table's limit, and holds a list count to the table's range.
TEST(SettingsKeysTest, TypedKeysNameReadAndHoldToTheTable) {
  EXPECT_EQ(keys::kAlias(1, 2).name(), "ALIAS1-2");
  EXPECT_EQ(keys::kCrossCall(2, 0).name(), "XPATHS_CALL2-0");
  EXPECT_EQ(keys::kUpperPaneSize(3).name(), "PANESIZE1-3");
  EXPECT_EQ(keys::kRf2iMode(1).name(), "RF2I-1");
  EXPECT_EQ(keys::kToCall().name(), "TOCALL");

  MemorySettingsStore store;
  EXPECT_EQ(keys::kMyCall(0).Read(store), "NOCALL");
  EXPECT_EQ(keys::kMaxHops(0).Read(store), 3);
  EXPECT_EQ(keys::kMaxHops(0).ReadOr(store, 14), 14);
  EXPECT_TRUE(keys::kRelay(0).Read(store));

  store.WriteProfileString(kSettingsSection, "MYCALL0", std::string(30, 'A'));
  EXPECT_EQ(keys::kMyCall(0).Read(store), std::string(kMaxMyCallLength, 'A'));
  store.WriteProfileInt(kSettingsSection, "ALIAS0", 5000);
  EXPECT_EQ(keys::kAliasCount(0).ReadInRange(store), kMaxAliases);
  store.WriteProfileInt(kSettingsSection, "ALIAS0", -3);
  EXPECT_EQ(keys::kAliasCount(0).ReadInRange(store), 0);
  EXPECT_EQ(keys::kAliasCount(0).Read(store), -3);

  ASSERT_TRUE(keys::kMaxHops(0).Write(store, 4));
  EXPECT_EQ(store.GetProfileInt(kSettingsSection, "MAXHOPS0", 0), 4);
  EXPECT_FALSE(keys::kMyCall.Check("N0CALL-15").has_value());
  EXPECT_TRUE(keys::kMyCall.Check("N0CALL-16").has_value());
}

}  // namespace
}  // namespace kelvarin
