#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineUnit.h"

namespace kelvarin {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToVector(const std::array<std::uint8_t, kUnitHeaderSize>& header) {
  return Bytes(header.begin(), header.end());
}

TEST(EngineUnitHeader, EncodesEveryFieldLittleEndianWithSpareBytesZero) {
  const Bytes expected = {
      0x01, 0x02, 0x00, 0x00,                            // port 513
      'V',  0x00, 0x00, 0x00,                            // kind, then zeros
      'N',  '0',  'C',  'A',  'L', 'L', '-', '9', 0, 0,  // callFrom
      'A',  'P',  'R',  'S',  0,   0,   0,   0,   0, 0,  // callTo
      0x1F, 0x01, 0x00, 0x00,                            // dataLength 287
      0x00, 0x00, 0x00, 0x00,                            // reserved
  };
  EXPECT_EQ(ToVector(EncodeUnitHeader(513, 'V', "N0CALL-9", "APRS", 287)), expected);
}

TEST(EngineUnitHeader, DecodesWhatWasEncoded) {
  const auto bytes = EncodeUnitHeader(-1, 'K', "ABCDEF-15", "", 3000);
  const UnitHeader header = DecodeUnitHeader(bytes);
  EXPECT_EQ(header.port, -1);
  EXPECT_EQ(header.kind, static_cast<std::uint16_t>(UnitKind::RawFrame));
  EXPECT_EQ(header.callFrom, "ABCDEF-15");
  EXPECT_EQ(header.callTo, "");
  EXPECT_EQ(header.dataLength, 3000u);
}

TEST(EngineUnitHeader, NonZeroByteFiveMatchesNoKind) {
  auto bytes = EncodeUnitHeader(0, 'K', "", "", 0);
  bytes[5] = 0x01;
  const UnitHeader header = DecodeUnitHeader(bytes);
  EXPECT_EQ(header.kind, 0x014B);
  EXPECT_NE(header.kind, static_cast<std::uint16_t>(UnitKind::RawFrame));
}

TEST(EngineUnitHeader, CallsNeverRunIntoTheNextField) {
  // An unterminated call from the engine is read up to the field's limit.
  std::array<std::uint8_t, kUnitHeaderSize> bytes{};
  for (std::size_t i = 8; i < 28; ++i) bytes[i] = 'X';
  EXPECT_EQ(DecodeUnitHeader(bytes).callFrom, "XXXXXXXXX");
  // A call too long for the field keeps its terminator when sent.
  const auto sent = EncodeUnitHeader(0, 'M', "ABCDEFGHIJKL", "APRS", 0);
  EXPECT_EQ(sent[17], 0);
  EXPECT_EQ(sent[18], 'A');
}

// A default view has no characters and a null pointer; the sanitizer build
// (make test-asan) catches a copy that hands that pointer to memcpy.
TEST(EngineUnitHeader, EmptyViewsGiveEmptyCallFields) {
  const auto bytes = EncodeUnitHeader(0, 'G', std::string_view{}, std::string_view{}, 0);
  for (std::size_t i = 8; i < 28; ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
}

struct RequestCase {
  const char* name;
  std::vector<std::uint8_t> (*build)();
  char kind;
  std::string call;
};

TEST(EngineUnitRequests, AreDataLessUnitsOnPortZero) {
  const RequestCase cases[] = {
      {"port list", BuildPortListRequest, 'G', ""},
      {"monitor text", BuildMonitorRequest, 'm', "TEST"},
      {"raw frames", BuildRawFrameRequest, 'k', "TEST"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes unit = c.build();
    ASSERT_EQ(unit.size(), kUnitHeaderSize);
    Bytes expected(kUnitHeaderSize, 0);
    expected[4] = static_cast<std::uint8_t>(c.kind);
    std::copy(c.call.begin(), c.call.end(), expected.begin() + 8);
    std::copy(c.call.begin(), c.call.end(), expected.begin() + 18);
    EXPECT_EQ(unit, expected);
  }
}

}  // namespace
}  // namespace kelvarin
