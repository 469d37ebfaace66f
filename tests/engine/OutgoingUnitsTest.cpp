#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineUnit.h"
#include "engine/OutgoingUnits.h"
#include "support/FrameBuilder.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::RecordingSender;

UnitHeader HeaderOf(const Bytes& unit) {
  return DecodeUnitHeader(
      std::span<const std::uint8_t, kUnitHeaderSize>(unit.data(), kUnitHeaderSize));
}

Bytes DataOf(const Bytes& unit) { return Bytes(unit.begin() + kUnitHeaderSize, unit.end()); }

// One 10-byte via slot: the call and zeros after it.
Bytes Slot(const std::string& call) {
  Bytes slot(kUnitCallField, 0);
  std::copy(call.begin(), call.end(), slot.begin());
  return slot;
}

void ExpectSpareBytesZero(const Bytes& unit) {
  EXPECT_EQ(unit[5], 0);
  EXPECT_EQ(unit[6], 0);
  EXPECT_EQ(unit[7], 0);
}

TEST(SendUnproto, ViaListBecomesAViaBlockBeforeTheInfo) {
  RecordingSender sender;
  const Bytes info = test::Bytes("0123456789");
  ASSERT_EQ(SendUnproto(sender, info, "N0CALL-9", "APRS", "WIDE1-1,WIDE2-2", 2), SendResult::Sent);
  ASSERT_EQ(sender.units.size(), 1u);
  const Bytes& unit = sender.units[0];

  const UnitHeader header = HeaderOf(unit);
  EXPECT_EQ(header.port, 2);
  EXPECT_EQ(header.kind, 'V');
  EXPECT_EQ(header.callFrom, "N0CALL-9");
  EXPECT_EQ(header.callTo, "APRS");
  EXPECT_EQ(header.dataLength, 31u);
  ExpectSpareBytesZero(unit);

  Bytes expected{2};
  for (const Bytes& part : {Slot("WIDE1-1"), Slot("WIDE2-2"), info}) {
    expected.insert(expected.end(), part.begin(), part.end());
  }
  EXPECT_EQ(DataOf(unit), expected);
}

TEST(SendUnproto, SplitsTheViaListAtCommasAndBlanks) {
  const struct {
    std::string viaList;
    std::vector<std::string> calls;  // none: an 'M' unit
  } cases[] = {
      {"WIDE1-1, WIDE2-2", {"WIDE1-1", "WIDE2-2"}},
      {"RELAY WIDE", {"RELAY", "WIDE"}},
      {",,A,, B  C,", {"A", "B", "C"}},
      {" , ", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.viaList);
    RecordingSender sender;
    ASSERT_EQ(SendUnproto(sender, test::Bytes(">hi"), "N0CALL", "APRS", c.viaList, 0),
              SendResult::Sent);
    ASSERT_EQ(sender.units.size(), 1u);
    const Bytes& unit = sender.units[0];
    const Bytes data = DataOf(unit);
    ExpectSpareBytesZero(unit);
    if (c.calls.empty()) {
      EXPECT_EQ(HeaderOf(unit).kind, 'M');
      EXPECT_EQ(data, test::Bytes(">hi"));
      continue;
    }
    EXPECT_EQ(HeaderOf(unit).kind, 'V');
    ASSERT_EQ(data.size(), 1 + kUnitCallField * c.calls.size() + 3);
    EXPECT_EQ(data[0], c.calls.size());
    for (std::size_t i = 0; i < c.calls.size(); ++i) {
      EXPECT_EQ(
          Bytes(data.begin() + 1 + kUnitCallField * i, data.begin() + 1 + kUnitCallField * (i + 1)),
          Slot(c.calls[i]));
    }
  }
}

TEST(SendUnproto, BeaconOnPortOneViaOneDigi) {
  RecordingSender sender;
  const Bytes info(40, 'b');
  ASSERT_EQ(SendUnproto(sender, info, "N0CALL", "BEACON", "WIDE2-2", 1), SendResult::Sent);
  ASSERT_EQ(sender.units.size(), 1u);
  const UnitHeader header = HeaderOf(sender.units[0]);
  EXPECT_EQ(header.port, 1);
  EXPECT_EQ(header.kind, 'V');
  EXPECT_EQ(header.dataLength, 51u);
  EXPECT_EQ(sender.units[0].size(), kUnitHeaderSize + 51);
}

TEST(SendRawFrame, SendsTheFrameUnchangedAsAKUnit) {
  RecordingSender sender;
  Bytes frame = test::BuildRawFrame("N0CALL", "APRS", {{"WIDE1", true}}, "hello!");
  frame[0] = 0x5A;  // the leading byte goes back as it came
  ASSERT_EQ(frame.size(), 30u);
  ASSERT_EQ(SendRawFrame(sender, 3, frame), SendResult::Sent);
  ASSERT_EQ(sender.units.size(), 1u);
  const Bytes& unit = sender.units[0];
  ASSERT_EQ(unit.size(), 66u);
  Bytes expectedHeader(kUnitHeaderSize, 0);
  expectedHeader[0] = 3;
  expectedHeader[4] = 'K';
  expectedHeader[28] = 30;
  EXPECT_EQ(Bytes(unit.begin(), unit.begin() + kUnitHeaderSize), expectedHeader);
  EXPECT_EQ(DataOf(unit), frame);
}

TEST(OutgoingUnits, NothingIsSentBeyondTheBounds) {
  const std::string longVia = "WIDE1-1," + std::string(kMaxViaListLength - 8, ' ');
  const std::size_t oneViaRoom = kMaxSendDataLength - 1 - kUnitCallField;
  const struct {
    const char* name;
    std::size_t infoLength;
    std::string source, destination, viaList;
    SendResult expected;
  } cases[] = {
      {"nine-character calls fit", 10, "ABCDEF-15", "ABCDEF-15", "ABCDEF-15", SendResult::Sent},
      {"source too long", 10, "ABCDEF-150", "APRS", "", SendResult::CallTooLong},
      {"destination too long", 10, "N0CALL", "ABCDEFGHIJ", "", SendResult::CallTooLong},
      {"via call too long", 10, "N0CALL", "APRS", "WIDE1-1,ABCDEFGHIJ", SendResult::CallTooLong},
      {"via list of 299", 10, "N0CALL", "APRS", longVia, SendResult::Sent},
      {"via list of 300", 10, "N0CALL", "APRS", longVia + " ", SendResult::ViaListTooLong},
      {"2964 info bytes", kMaxSendDataLength, "N0CALL", "APRS", "", SendResult::Sent},
      {"2965 info bytes", kMaxSendDataLength + 1, "N0CALL", "APRS", "", SendResult::InfoTooLong},
      {"full with a via", oneViaRoom, "N0CALL", "APRS", "WIDE1-1", SendResult::Sent},
      {"over with a via", oneViaRoom + 1, "N0CALL", "APRS", "WIDE1-1", SendResult::InfoTooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSender sender;
    const Bytes info(c.infoLength, 'i');
    EXPECT_EQ(SendUnproto(sender, info, c.source, c.destination, c.viaList, 0), c.expected);
    const bool sent = c.expected == SendResult::Sent;
    ASSERT_EQ(sender.units.size(), sent ? 1u : 0u);
    if (sent) EXPECT_LE(sender.units[0].size(), kMaxUnitSize);
  }

  RecordingSender sender;
  EXPECT_EQ(SendRawFrame(sender, 0, Bytes(kMaxSendDataLength + 1, 0)), SendResult::InfoTooLong);
  EXPECT_TRUE(sender.units.empty());
  EXPECT_EQ(SendRawFrame(sender, 0, Bytes(kMaxSendDataLength, 0)), SendResult::Sent);
  EXPECT_EQ(sender.units.size(), 1u);
}

}  // namespace
}  // namespace kelvarin
