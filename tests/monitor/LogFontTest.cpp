#include <gtest/gtest.h>

#include <QFont>

#include "monitor/FontMapping.h"
#include "monitor/LogFont.h"

namespace kelvarin {
namespace {

LogFontRecord Courier12() {
  LogFontRecord font;
  font.height = -16;
  font.weight = 700;
  font.italic = 1;
  font.charSet = kDefaultCharset;
  font.pitchAndFamily = kFixedPitch;
  font.faceName = "Courier New";
  return font;
}

TEST(LogFont, RecordRoundTripsThroughItsSixtyBytes) {
  const auto bytes = SerializeLogFont(Courier12());
  EXPECT_EQ(bytes[0], 0xF0);  // -16, little-endian
  EXPECT_EQ(bytes[3], 0xFF);
  EXPECT_EQ(bytes[16], 0xBC);  // 700 = 0x2BC
  EXPECT_EQ(bytes[28], 'C');
  const auto back = ParseLogFont(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, Courier12());
}

TEST(LogFont, WrongSizeOrUnterminatedFaceIsHandled) {
  std::vector<std::uint8_t> shortRecord(59, 0);
  EXPECT_FALSE(ParseLogFont(shortRecord));
  std::vector<std::uint8_t> full(kLogFontSize, 'A');
  const auto font = ParseLogFont(full);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->faceName.size(), kLogFontFaceSize);  // stops at the record's end
  LogFontRecord longFace;
  longFace.faceName = std::string(40, 'x');
  EXPECT_EQ(ParseLogFont(SerializeLogFont(longFace))->faceName.size(), kLogFontFaceSize - 1);
}

TEST(LogFont, HeightForNinePointsAtNinetySixDpi) {
  EXPECT_EQ(HeightForPoints(9, 96), -12);
  EXPECT_EQ(HeightForPoints(10, 96), -13);  // 13.33 rounds down
  EXPECT_EQ(HeightForPoints(9, 120), -15);
}

TEST(FontMapping, QtFontCarriesTheRecordAndBack) {
  const QFont font = FontFromLogFont(Courier12());
  EXPECT_EQ(font.family(), QStringLiteral("Courier New"));
  EXPECT_EQ(font.pixelSize(), 16);
  EXPECT_EQ(font.weight(), QFont::Bold);
  EXPECT_TRUE(font.italic());
  EXPECT_TRUE(font.fixedPitch());
  EXPECT_EQ(LogFontFromFont(font, 96), Courier12());

  QFont pointFont(QStringLiteral("Mono"));
  pointFont.setPointSize(9);
  EXPECT_EQ(LogFontFromFont(pointFont, 96).height, -12);
}

TEST(FontMapping, DefaultMonitorFontIsFixedPitchNinePoints) {
  const QFont font = DefaultMonitorFont();
  EXPECT_EQ(font.pointSize(), 9);
  EXPECT_TRUE(font.fixedPitch());
}

}  // namespace
}  // namespace kelvarin
