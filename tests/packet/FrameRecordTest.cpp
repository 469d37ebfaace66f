#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "packet/Crc32.h"
#include "packet/FrameRecord.h"
#include "support/FrameBuilder.h"

namespace kelvarin {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::BuildRawFrame;

std::string Info(const FrameRecord& record) {
  return std::string(reinterpret_cast<const char*>(record.info.data()),
                     static_cast<std::size_t>(record.infoLength));
}

void ExpectEmpty(const FrameRecord& record) {
  EXPECT_EQ(record.rawLength, 0);
  EXPECT_EQ(record.source, "");
  EXPECT_EQ(record.destination, "");
  EXPECT_TRUE(record.path.empty());
  EXPECT_EQ(record.infoLength, 0);
  EXPECT_EQ(record.info[0], 0);
  EXPECT_EQ(record.contentCrc, 0u);
}

// The record is 6 KB: keep it off the test's stack frame.
class FrameRecordTest : public ::testing::Test {
 protected:
  FrameRecordTest() { InitFrameRecord(record); }
  ~FrameRecordTest() override { FreeFrameRecord(record); }

  std::unique_ptr<FrameRecord> holder = std::make_unique<FrameRecord>();
  FrameRecord& record = *holder;
};

TEST_F(FrameRecordTest, FrameWithoutViasHasEmptyPathAndInfoAfterControlAndPid) {
  const Bytes frame = BuildRawFrame("N0CALL-7", "APRS", {}, ">status");
  ASSERT_TRUE(DecodeFrame(record, frame));
  EXPECT_EQ(record.source, "N0CALL-7");
  EXPECT_EQ(record.destination, "APRS");
  EXPECT_TRUE(record.path.empty());
  EXPECT_EQ(record.raw[15], test::kUiControl);
  EXPECT_EQ(Info(record), ">status");
  EXPECT_EQ(record.info[static_cast<std::size_t>(record.infoLength)], 0);
  EXPECT_EQ(record.rawLength, static_cast<int>(frame.size()));
  EXPECT_TRUE(std::equal(frame.begin(), frame.end(), record.raw.begin()));
}

TEST_F(FrameRecordTest, TwoViasGivePathInOrderAndInfoAtOffset31) {
  const Bytes frame =
      BuildRawFrame("N0CALL-9", "APRS", {{"RELAY", true}, {"WIDE2-2", false}}, "!pos");
  ASSERT_TRUE(DecodeFrame(record, frame));
  ASSERT_EQ(record.path.size(), 2u);
  EXPECT_EQ(record.path[0].call, "RELAY");
  EXPECT_TRUE(record.path[0].repeated);
  EXPECT_EQ(record.path[1].call, "WIDE2-2");
  EXPECT_FALSE(record.path[1].repeated);
  EXPECT_EQ(Info(record), "!pos");
  EXPECT_EQ(frame[31], '!');

  std::string call;
  bool repeated = false;
  EXPECT_TRUE(GetPathElement(record, 1, call, repeated));
  EXPECT_EQ(call, "WIDE2-2");
  EXPECT_FALSE(repeated);
  EXPECT_FALSE(GetPathElement(record, 2, call, repeated));
}

TEST_F(FrameRecordTest, ShortTailsGiveAnEmptyInformationField) {
  const Bytes full = BuildRawFrame("N0CALL", "APRS", {}, "x");
  const Bytes oneVia = BuildRawFrame("N0CALL", "APRS", {{"WIDE1-1", false}}, "");
  const struct {
    const char* name;
    Bytes frame;
    int infoLength;
  } cases[] = {
      {"addresses only", Bytes(full.begin(), full.begin() + 15), 0},
      {"control only", Bytes(full.begin(), full.begin() + 16), 0},
      {"control and PID", Bytes(full.begin(), full.begin() + 17), 0},
      {"one info byte", full, 1},
      {"ends right after its via", Bytes(oneVia.begin(), oneVia.begin() + 22), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(DecodeFrame(record, c.frame));
    EXPECT_EQ(record.infoLength, c.infoLength);
    EXPECT_EQ(record.info[static_cast<std::size_t>(c.infoLength)], 0);
    FreeFrameRecord(record);
  }
}

TEST_F(FrameRecordTest, RefusesFramesItCannotDecodeAndLeavesTheRecordEmpty) {
  // Even info bytes, so none of them reads as an end mark.
  const Bytes good = BuildRawFrame("N0CALL", "APRS", {{"WIDE1-1", false}}, "bbbbbbbb");
  // The same frame with the end mark taken off its via: the address field
  // then runs on through control, PID and info to the end of the frame.
  Bytes noEndMark = good;
  noEndMark[21] &= 0xFE;
  Bytes tooLong = BuildRawFrame("N0CALL", "APRS", {}, std::string(3000 - 17 + 1, 'x'));
  const struct {
    const char* name;
    Bytes frame;
  } cases[] = {
      {"14 bytes", Bytes(good.begin(), good.begin() + 14)},
      {"3001 bytes", tooLong},
      {"no end mark", noEndMark},
      {"no end mark, partial address", Bytes(good.begin(), good.begin() + 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(DecodeFrame(record, good));  // the refusal must also clear what was there
    EXPECT_FALSE(DecodeFrame(record, c.frame));
    ExpectEmpty(record);
  }
  tooLong.pop_back();
  EXPECT_TRUE(DecodeFrame(record, tooLong));
  EXPECT_EQ(record.rawLength, kMaxFrameLength);
}

TEST_F(FrameRecordTest, ContentCrcCoversSourceDestinationAndInfoOnly) {
  const std::string info = "!4903.50N/07201.75W-";
  ASSERT_TRUE(DecodeFrame(record, BuildRawFrame("N0CALL-9", "APRS", {{"WIDE2-2", false}}, info)));
  const std::string covered = "N0CALL-9APRS" + info;
  const std::uint32_t crc = ClsCrc32::Compute(
      std::span(reinterpret_cast<const std::uint8_t*>(covered.data()), covered.size()));
  EXPECT_EQ(record.contentCrc, crc);

  const struct {
    const char* name;
    Bytes frame;
    bool same;
  } cases[] = {
      {"no path", BuildRawFrame("N0CALL-9", "APRS", {}, info), true},
      {"other path, H bits set",
       BuildRawFrame("N0CALL-9", "APRS", {{"OTHER", true}, {"WIDE2-1", true}}, info), true},
      {"other destination", BuildRawFrame("N0CALL-9", "APZ", {{"WIDE2-2", false}}, info), false},
      {"other info", BuildRawFrame("N0CALL-9", "APRS", {{"WIDE2-2", false}}, info + "x"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreeFrameRecord(record);
    ASSERT_TRUE(DecodeFrame(record, c.frame));
    EXPECT_EQ(record.contentCrc == crc, c.same);
  }
}

TEST_F(FrameRecordTest, ReusedRecordKeepsItsPathStorage) {
  ASSERT_TRUE(DecodeFrame(
      record, BuildRawFrame("A", "B", {{"V1", false}, {"V2", false}, {"V3", false}}, "i")));
  const PathElement* storage = record.path.data();
  FreeFrameRecord(record);
  InitFrameRecord(record);
  ASSERT_TRUE(DecodeFrame(record, BuildRawFrame("C", "D", {{"V4", true}}, "j")));
  EXPECT_EQ(record.path.data(), storage);
  ASSERT_EQ(record.path.size(), 1u);
  EXPECT_EQ(record.path[0].call, "V4");
}

}  // namespace
}  // namespace kelvarin
