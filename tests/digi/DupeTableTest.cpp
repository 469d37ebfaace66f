#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "digi/DupeTable.h"
#include "digi/PortTick.h"
#include "packet/Crc32.h"
#include "settings/MemorySettingsStore.h"

namespace kelvarin {
namespace {

// The tick also runs the beacon countdowns; with no engine they send nothing.
const MemorySettingsStore kNoSettings;

std::uint32_t Crc(std::string_view text) {
  return ClsCrc32::Compute({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::vector<std::uint32_t> Crcs(const PortRecord& port) {
  std::vector<std::uint32_t> crcs;
  for (const DupeEntry& entry : port.dupeTable) crcs.push_back(entry.crc);
  return crcs;
}

TEST(DupeTable, EntryLivesDupeTimeTicksAndIsNotRenewed) {
  PortRecord port;
  port.dupeTime = 3;
  EXPECT_FALSE(IsDuplicate(port, 7));
  PortSecondTick(port, kNoSettings, nullptr);
  EXPECT_TRUE(IsDuplicate(port, 7));
  RecordTransmitted(port, 7);
  PortSecondTick(port, kNoSettings, nullptr);
  EXPECT_TRUE(IsDuplicate(port, 7));
  PortSecondTick(port, kNoSettings, nullptr);  // third tick after the first hearing
  EXPECT_TRUE(port.dupeTable.empty());
  EXPECT_FALSE(IsDuplicate(port, 7));
}

TEST(DupeTable, ZeroDupeTimeStillHoldsUntilTheNextTick) {
  PortRecord port;
  port.dupeTime = 0;
  EXPECT_FALSE(IsDuplicate(port, 7));
  EXPECT_TRUE(IsDuplicate(port, 7));
  PortSecondTick(port, kNoSettings, nullptr);
  EXPECT_TRUE(port.dupeTable.empty());
}

// A hand-edited DUPETIME of the smallest integer gives an entry that is
// simply gone at the next tick; it is never counted below that value.
TEST(DupeTable, MostNegativeDupeTimeIsRemovedAtTheNextTick) {
  PortRecord port;
  port.dupeTime = std::numeric_limits<std::int32_t>::min();
  EXPECT_FALSE(IsDuplicate(port, 7));
  EXPECT_TRUE(IsDuplicate(port, 7));
  AgeDuplicates(port);
  EXPECT_TRUE(port.dupeTable.empty());
}

// Adjacent entries expiring together must both go, and an entry that moves
// into a removed one's place is still aged in the same tick.
TEST(DupeTable, AdjacentEntriesExpireInTheSameTick) {
  PortRecord port;
  port.dupeTime = 1;
  RecordTransmitted(port, 1);
  RecordTransmitted(port, 2);
  port.dupeTime = 5;
  RecordTransmitted(port, 3);
  port.dupeTime = 1;
  RecordTransmitted(port, 4);
  port.dupeTime = 2;
  RecordTransmitted(port, 5);

  PortSecondTick(port, kNoSettings, nullptr);
  ASSERT_EQ(Crcs(port), (std::vector<std::uint32_t>{3, 5}));
  EXPECT_EQ(port.dupeTable[0].remaining, 4);
  EXPECT_EQ(port.dupeTable[1].remaining, 1);
}

TEST(DupeTable, OwnTransmissionsAreRecordedFromTheMonitorText) {
  const std::string header(3490, 'h');
  struct Case {
    const char* what;
    std::string text;
    int port;
    std::optional<std::uint32_t> entry;
  };
  const Case cases[] = {
      {"header line and information",
       " 1:Fm N0CALL To APRS <UI pid=F0 Len=40 >\r!4903.50N/07201.75W-\r", 0,
       Crc("N0CALLAPRS!4903.50N/07201.75W-")},
      {"blank lines and CR LF do not count",
       "\r\n 1:Fm N0CALL To APRS\r\n\r\n!4903.50N/07201.75W-\n\rmore\r\n", 0,
       Crc("N0CALLAPRS!4903.50N/07201.75W-")},
      {"on port 1", " 2:Fm N0CALL To APRS\r>status", 1, Crc("N0CALLAPRS>status")},
      {"a single line", " 1:Fm N0CALL To APRS <UI pid=F0 Len=0 >\r\n", 0, std::nullopt},
      {"an unknown port", " 1:Fm N0CALL To APRS\r>status", 2, std::nullopt},
      {"a negative port", " 1:Fm N0CALL To APRS\r>status", -1, std::nullopt},
      {"a zero byte ends the text", std::string(" 1:Fm N0CALL To APRS\0\r>status", 29), 0,
       std::nullopt},
      {"information cut at 3500 characters", header + "\rABCDEFGHIJKLMNOP", 0,
       Crc("N0CALLAPRSABCDEFGHI")},
      {"information beyond 3500 characters", std::string(3600, 'h') + "\r>status", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PortRecord> ports(2);
    ports[1].portIndex = 1;
    NoteOwnTransmission(ports, c.text, c.port, "N0CALL", "APRS");
    const std::size_t target = c.port == 1 ? 1 : 0;
    if (c.entry) {
      EXPECT_EQ(Crcs(ports[target]), std::vector<std::uint32_t>{*c.entry});
      EXPECT_TRUE(ports[1 - target].dupeTable.empty());
    } else {
      EXPECT_TRUE(ports[0].dupeTable.empty());
      EXPECT_TRUE(ports[1].dupeTable.empty());
    }
  }
}

// Checking does not remember; remembering twice keeps the first entry and
// says so; forgetting takes the entry and its checksum together, so the
// checksum can be remembered afresh.
TEST(DupeWindow, CheckRememberAndForgetKeepEntriesAndChecksumsTogether) {
  DupeWindow window;
  EXPECT_FALSE(window.Contains(7));
  EXPECT_TRUE(window.empty());

  EXPECT_TRUE(window.Remember(7, 5));
  EXPECT_TRUE(window.Remember(8, 5));
  EXPECT_TRUE(window.Contains(7));
  EXPECT_FALSE(window.Remember(7, 9));
  ASSERT_EQ(window.size(), 2u);
  EXPECT_EQ(window[0].remaining, 5);

  window.Forget(7);
  window.Forget(42);  // not there: nothing changes
  EXPECT_FALSE(window.Contains(7));
  ASSERT_EQ(window.size(), 1u);
  EXPECT_EQ(window[0].crc, 8u);
  EXPECT_TRUE(window.Remember(7, 1));
  window.Age();
  EXPECT_FALSE(window.Contains(7));
  EXPECT_TRUE(window.Contains(8));
  EXPECT_EQ(window.size(), 1u);
}

}  // namespace
}  // namespace kelvarin
