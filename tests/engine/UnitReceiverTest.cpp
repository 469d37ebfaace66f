#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UnitReceiver.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::ReceivedUnit;
using test::RecordingUnitHandler;

Bytes MakeUnit(std::int32_t port, char kind, const std::string& data, std::string callFrom = "",
               std::string callTo = "") {
  const auto header =
      EncodeUnitHeader(port, kind, callFrom, callTo, static_cast<std::uint32_t>(data.size()));
  Bytes unit(header.begin(), header.end());
  unit.insert(unit.end(), data.begin(), data.end());
  return unit;
}

// A header announcing `dataLength` bytes followed by that many bytes of filler.
Bytes MakeUnitOfLength(char kind, std::uint32_t dataLength) {
  const auto header = EncodeUnitHeader(0, kind, "", "", dataLength);
  Bytes unit(header.begin(), header.end());
  unit.resize(unit.size() + dataLength, 'x');
  return unit;
}

// Only the header of a unit announcing `dataLength` bytes.
Bytes HeaderOnly(char kind, std::uint32_t dataLength) {
  const auto header = EncodeUnitHeader(0, kind, "", "", dataLength);
  return Bytes(header.begin(), header.end());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::string Text(const ReceivedUnit& unit) {
  return std::string(unit.data.begin(), unit.data.end());
}

// Feeds `stream` in chunks of `chunkSize` bytes.
void FeedInChunks(UnitReceiver& receiver, const Bytes& stream, std::size_t chunkSize,
                  UnitHandler& handler) {
  for (std::size_t i = 0; i < stream.size(); i += chunkSize) {
    const std::size_t n = std::min(chunkSize, stream.size() - i);
    receiver.Feed(std::span<const std::uint8_t>(stream.data() + i, n), handler);
  }
}

const Bytes kStream = Concat({
    MakeUnit(1, 'K', "raw frame bytes", "", ""),
    MakeUnit(0, 'G', ""),
    MakeUnit(2, 'T', " 2:Fm N0CALL To APRS <UI>\r>hello\r", "N0CALL", "APRS"),
});

void ExpectTheThreeUnits(const RecordingUnitHandler& handler) {
  ASSERT_EQ(handler.units.size(), 3u);
  EXPECT_EQ(handler.units[0].header.kind, 'K');
  EXPECT_EQ(handler.units[0].header.port, 1);
  EXPECT_EQ(Text(handler.units[0]), "raw frame bytes");
  EXPECT_EQ(handler.units[1].header.kind, 'G');
  EXPECT_TRUE(handler.units[1].data.empty());
  EXPECT_EQ(handler.units[2].header.kind, 'T');
  EXPECT_EQ(handler.units[2].header.callFrom, "N0CALL");
  EXPECT_EQ(handler.units[2].header.callTo, "APRS");
  EXPECT_EQ(Text(handler.units[2]), " 2:Fm N0CALL To APRS <UI>\r>hello\r");
  for (const auto& unit : handler.units) EXPECT_EQ(unit.byteAfterData, 0);
}

TEST(UnitReceiver, HandsOutEveryUnitOnceWholeWhateverTheChunkSize) {
  // 1 splits everything; 20 splits inside headers and data; 36 and 37 end
  // chunks at and just after header ends; the whole stream is one chunk.
  for (std::size_t chunkSize : {std::size_t{1}, std::size_t{20}, std::size_t{36}, std::size_t{37},
                                std::size_t{51}, kStream.size()}) {
    SCOPED_TRACE(chunkSize);
    UnitReceiver receiver;
    RecordingUnitHandler handler;
    FeedInChunks(receiver, kStream, chunkSize, handler);
    ExpectTheThreeUnits(handler);
    EXPECT_EQ(receiver.state(), UnitReceiver::State::ExpectHeader);
  }
}

TEST(UnitReceiver, HandsOutEveryUnitWhenSplitAtAnyPoint) {
  for (std::size_t split = 0; split <= kStream.size(); ++split) {
    SCOPED_TRACE(split);
    UnitReceiver receiver;
    RecordingUnitHandler handler;
    const std::span<const std::uint8_t> all(kStream);
    receiver.Feed(all.first(split), handler);
    receiver.Feed(all.subspan(split), handler);
    ExpectTheThreeUnits(handler);
  }
}

TEST(UnitReceiver, ReportsWhereAChunkEnded) {
  const Bytes unit = MakeUnit(0, 'U', "0123456789");
  const std::span<const std::uint8_t> all(unit);
  UnitReceiver receiver;
  RecordingUnitHandler handler;

  receiver.Feed(all.first(10), handler);
  EXPECT_EQ(receiver.state(), UnitReceiver::State::PartialHeader);
  receiver.Feed(all.subspan(10, 30), handler);  // header done, 4 data bytes
  EXPECT_EQ(receiver.state(), UnitReceiver::State::HaveHeader);
  EXPECT_TRUE(handler.units.empty());
  receiver.Feed(all.subspan(40), handler);
  EXPECT_EQ(receiver.state(), UnitReceiver::State::ExpectHeader);
  ASSERT_EQ(handler.units.size(), 1u);
  EXPECT_EQ(Text(handler.units[0]), "0123456789");
}

TEST(UnitReceiver, HeaderWithoutDataIsHandedOutAtOnce) {
  const Bytes unit = MakeUnit(0, 'G', "");
  UnitReceiver receiver;
  RecordingUnitHandler handler;
  receiver.Feed(unit, handler);
  ASSERT_EQ(handler.units.size(), 1u);
  EXPECT_EQ(handler.units[0].header.dataLength, 0u);
  EXPECT_EQ(handler.units[0].byteAfterData, 0);
  EXPECT_EQ(receiver.state(), UnitReceiver::State::ExpectHeader);
}

TEST(UnitReceiver, PortsFromTwoHundredFiftyOnBecomePortZero) {
  const struct {
    std::int32_t sent;
    std::int32_t received;
  } cases[] = {{300, 0}, {250, 0}, {249, 249}, {1, 1}, {-1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    UnitReceiver receiver;
    RecordingUnitHandler handler;
    receiver.Feed(MakeUnit(c.sent, 'K', "abc"), handler);
    ASSERT_EQ(handler.units.size(), 1u);
    EXPECT_EQ(handler.units[0].header.port, c.received);
  }
}

TEST(UnitReceiver, SkipsAnOversizedUnitAndKeepsTheStreamInStep) {
  const Bytes stream = Concat({
      MakeUnitOfLength('U', kMaxReceiveDataLength + 1), MakeUnit(3, 'K', "good frame"),
      MakeUnitOfLength('U', kMaxReceiveDataLength),  // the largest that fits
  });
  for (std::size_t chunkSize : {std::size_t{7}, std::size_t{500}, stream.size()}) {
    SCOPED_TRACE(chunkSize);
    UnitReceiver receiver;
    RecordingUnitHandler handler;
    FeedInChunks(receiver, stream, chunkSize, handler);
    ASSERT_EQ(handler.units.size(), 2u);
    EXPECT_EQ(handler.units[0].header.port, 3);
    EXPECT_EQ(Text(handler.units[0]), "good frame");
    EXPECT_EQ(handler.units[1].data.size(), kMaxReceiveDataLength);
    EXPECT_EQ(handler.units[1].byteAfterData, 0);
    EXPECT_EQ(receiver.oversizedUnits(), 1u);
  }
}

TEST(UnitReceiver, ImpossibleLengthStopsTheStreamInsteadOfSwallowingIt) {
  // 0xFFFFFFFF cannot be skipped in step: the units after it would be lost in
  // the 4 GB to drop. The receiver gives up on the stream at once instead.
  const Bytes stream = Concat({
      MakeUnit(0, 'K', "before"),
      HeaderOnly('K', 0xFFFFFFFFu),  // the data is never sent: only "after" follows
      MakeUnit(0, 'K', "after"),
  });
  UnitReceiver receiver;
  RecordingUnitHandler handler;
  FeedInChunks(receiver, stream, 10, handler);
  ASSERT_EQ(handler.units.size(), 1u);
  EXPECT_EQ(Text(handler.units[0]), "before");
  EXPECT_TRUE(receiver.broken());

  UnitReceiver largest;
  RecordingUnitHandler none;
  FeedInChunks(largest, MakeUnitOfLength('U', kMaxSkippableDataLength), 4096, none);
  EXPECT_FALSE(largest.broken());
}

// Found by fuzzing: a header announcing an impossible length left the
// state at PartialHeader when the header had come in pieces.
TEST(UnitReceiver, StateAfterAnImpossibleLengthDoesNotDependOnChunking) {
  const auto header = EncodeUnitHeader(0, 'K', "", "", 0xFFFFFFFFu);
  const Bytes stream(header.begin(), header.end());
  for (std::size_t chunkSize : {std::size_t{1}, std::size_t{7}, kUnitHeaderSize}) {
    SCOPED_TRACE(chunkSize);
    UnitReceiver receiver;
    RecordingUnitHandler handler;
    FeedInChunks(receiver, stream, chunkSize, handler);
    EXPECT_TRUE(receiver.broken());
    EXPECT_EQ(receiver.state(), UnitReceiver::State::ExpectHeader);
  }
}

TEST(UnitReceiver, UnknownKindsAreConsumedWhole) {
  // 'H' and a 'K' with byte 5 set are handed out as what they are; the
  // dispatcher ignores them. What matters here is the unit after them.
  Bytes odd = MakeUnit(0, 'K', "not a frame");
  odd[5] = 1;
  const Bytes stream = Concat({MakeUnit(0, 'H', "heading text", " "), odd, MakeUnit(0, 'K', "ok")});
  UnitReceiver receiver;
  RecordingUnitHandler handler;
  FeedInChunks(receiver, stream, 5, handler);
  ASSERT_EQ(handler.units.size(), 3u);
  EXPECT_EQ(handler.units[0].header.kind, 'H');
  EXPECT_EQ(handler.units[1].header.kind, 0x014B);
  EXPECT_EQ(handler.units[2].header.kind, 'K');
  EXPECT_EQ(Text(handler.units[2]), "ok");
}

}  // namespace
}  // namespace kelvarin
