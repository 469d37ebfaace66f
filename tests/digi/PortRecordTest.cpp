#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/MemorySettingsStore.h"
#include "digi/DupeTable.h"
#include "digi/PortRecord.h"

namespace kelvarin {
namespace {

void Put(MemorySettingsStore& store, std::string_view key, int value) {
  store.WriteProfileInt(kSettingsSection, key, value);
}
void Put(MemorySettingsStore& store, std::string_view key, std::string_view value) {
  store.WriteProfileString(kSettingsSection, key, value);
}
void PutSelection(MemorySettingsStore& store, std::string_view key,
                  const std::vector<std::int32_t>& values) {
  std::vector<std::uint8_t> bytes;
  for (std::int32_t v : values) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(u >> shift));
  }
  store.WriteProfileBinary(kSettingsSection, key, bytes);
}

TEST(PortRecordLoad, EmptyStoreGivesTheDefaults) {
  MemorySettingsStore store;
  const PortRecord port = CreatePortRecord(store, 2);
  EXPECT_EQ(port.portIndex, 2);
  EXPECT_TRUE(port.enabled);
  EXPECT_EQ(port.maxHops, 3);
  EXPECT_EQ(port.myCall, "NOCALL");
  EXPECT_EQ(port.dupeTime, 20);
  EXPECT_TRUE(port.aliases.empty());
  EXPECT_TRUE(port.relay && port.relaySub);
  EXPECT_FALSE(port.wide || port.wideSub || port.trace || port.traceSub || port.traceN ||
               port.wideN || port.wideNAsTraceN);
  EXPECT_EQ(port.wideNLimit, 2);
  EXPECT_TRUE(port.crossPaths.empty());
  EXPECT_EQ(port.crossPortCount, 0);
  EXPECT_EQ(port.rf2iMode, 0);
  EXPECT_EQ(store.size(), 0u);  // defaults are not written back
}

// Port 1's keys, with port 0 holding other values that must not be read:
// the port number ends the plain keys, comes first in ALIAS and last in
// the XPATHS keys.
TEST(PortRecordLoad, ReadsEveryKeyOfItsPort) {
  MemorySettingsStore store;
  Put(store, "MYCALL0", "WRONG");
  Put(store, "XPATHS_CALL0-0", "WRONG");
  Put(store, "ENABLEDIGI1", 0);
  Put(store, "MAXHOPS1", 5);
  Put(store, "MYCALL1", "N0CALL-3");
  Put(store, "DUPETIME1", 30);
  Put(store, "ALIAS1", 2);
  Put(store, "ALIAS1-0", "ONE");
  Put(store, "ALIAS1-1", "TWO");
  Put(store, "RELAY1", 0);
  Put(store, "RELAYSUB1", 0);
  Put(store, "WIDE1", 1);
  Put(store, "WIDESUB1", 7);
  Put(store, "TRACE1", 1);
  Put(store, "TRACESUB1", 1);
  Put(store, "TRACEN1", 1);
  Put(store, "WIDEN1", 1);
  Put(store, "WIDENLIMIT1", 3);
  Put(store, "WIDENASTRACEN1", 1);
  Put(store, "XPATHS_COUNT1", 2);
  Put(store, "XPATHS_CALL0-1", "RELAY");
  PutSelection(store, "XPATHS_RP0-1", {-1, 1});
  Put(store, "XPATHS_CALL1-1", "LINK");
  PutSelection(store, "XPATHS_RP1-1", {0, -1, 2});
  Put(store, "RF2I-1", 2);

  const PortRecord port = CreatePortRecord(store, 1);
  EXPECT_FALSE(port.enabled);
  EXPECT_EQ(port.maxHops, 5);
  EXPECT_EQ(port.myCall, "N0CALL-3");
  EXPECT_EQ(port.dupeTime, 30);
  EXPECT_EQ(port.aliases, (std::vector<std::string>{"ONE", "TWO"}));
  EXPECT_FALSE(port.relay || port.relaySub);
  EXPECT_TRUE(port.wide && port.wideSub && port.trace && port.traceSub && port.traceN &&
              port.wideN && port.wideNAsTraceN);
  EXPECT_EQ(port.wideNLimit, 3);
  ASSERT_EQ(port.crossPaths.size(), 2u);
  EXPECT_EQ(port.crossPaths[0].call, "RELAY");
  EXPECT_EQ(port.crossPaths[0].ports, (std::vector<std::int32_t>{-1, 1}));
  EXPECT_EQ(port.crossPaths[1].call, "LINK");
  EXPECT_EQ(port.crossPaths[1].ports, (std::vector<std::int32_t>{0, -1, 2}));
  EXPECT_EQ(port.crossPortCount, 3);  // from the selection read last
  EXPECT_EQ(port.rf2iMode, 2);
}

TEST(PortRecordLoad, ListsTakeTheirCountsAsStored) {
  MemorySettingsStore store;
  Put(store, "ALIAS0", 2);
  Put(store, "ALIAS0-0", "ONE");
  Put(store, "XPATHS_COUNT0", 2);
  Put(store, "XPATHS_CALL0-0", "RELAY");
  PutSelection(store, "XPATHS_RP0-0", {-1, 1, 2});
  PortRecord port = CreatePortRecord(store, 0);
  EXPECT_EQ(port.aliases, (std::vector<std::string>{"ONE", ""}));
  ASSERT_EQ(port.crossPaths.size(), 2u);
  EXPECT_EQ(port.crossPaths[1].call, "");
  EXPECT_TRUE(port.crossPaths[1].ports.empty());
  EXPECT_EQ(port.crossPortCount, 0);  // the last entry has no selection

  Put(store, "ALIAS0", -1);
  Put(store, "XPATHS_COUNT0", -3);
  LoadPortRecord(port, store);
  EXPECT_TRUE(port.aliases.empty());
  EXPECT_TRUE(port.crossPaths.empty());
}

// A count typed into the settings file by hand is held to the list limits,
// so loading stays quick whatever number stands there.
TEST(PortRecordLoad, HugeCountsReadAsTheListLimits) {
  MemorySettingsStore store;
  Put(store, "ALIAS0", 1000000);
  Put(store, "ALIAS0-0", "ONE");
  Put(store, "XPATHS_COUNT0", 1000000);
  const PortRecord port = CreatePortRecord(store, 0);
  ASSERT_EQ(port.aliases.size(), static_cast<std::size_t>(kMaxAliases));
  EXPECT_EQ(port.aliases[0], "ONE");
  EXPECT_EQ(port.crossPaths.size(), static_cast<std::size_t>(kMaxCrossPortEntries));
}

TEST(PortRecordLoad, LongTextsAreCutAndOddSelectionBytesIgnored) {
  MemorySettingsStore store;
  Put(store, "MYCALL0", std::string(25, 'C'));
  Put(store, "ALIAS0", 1);
  Put(store, "ALIAS0-0", std::string(120, 'A'));
  Put(store, "XPATHS_COUNT0", 1);
  Put(store, "XPATHS_CALL0-0", "ABCDEFGHIJKLMNOP");
  store.WriteProfileBinary(kSettingsSection, "XPATHS_RP0-0",
                           std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0});
  const PortRecord port = CreatePortRecord(store, 0);
  EXPECT_EQ(port.myCall, std::string(19, 'C'));
  EXPECT_EQ(port.aliases, std::vector<std::string>{std::string(99, 'A')});
  ASSERT_EQ(port.crossPaths.size(), 1u);
  EXPECT_EQ(port.crossPaths[0].call, "ABCDEFGHIJK");
  EXPECT_EQ(port.crossPaths[0].ports, std::vector<std::int32_t>{0});
  EXPECT_EQ(port.crossPortCount, 1);
}

// Closing the settings reloads every port: the lists are replaced, not
// added to, switches follow the store, and the duplicate table is kept.
TEST(PortRecordLoad, ReloadReplacesSettingsAndKeepsTheDuplicateTable) {
  MemorySettingsStore store;
  Put(store, "ALIAS0", 1);
  Put(store, "ALIAS0-0", "ONE");
  Put(store, "XPATHS_COUNT0", 1);
  Put(store, "XPATHS_CALL0-0", "RELAY");
  PutSelection(store, "XPATHS_RP0-0", {-1, 1});
  PortRecord port = CreatePortRecord(store, 0);
  RecordTransmitted(port, 42);

  Put(store, "RELAY0", 0);
  LoadPortRecord(port, store);
  LoadPortRecord(port, store);
  EXPECT_EQ(port.aliases, std::vector<std::string>{"ONE"});
  EXPECT_EQ(port.crossPaths.size(), 1u);
  EXPECT_FALSE(port.relay);
  EXPECT_TRUE(port.relaySub);
  ASSERT_EQ(port.dupeTable.size(), 1u);
  EXPECT_EQ(port.dupeTable[0].crc, 42u);
}

}  // namespace
}  // namespace kelvarin
