#include "monitor/FontMapping.h"

#include <QFontDatabase>
#include <algorithm>
#include <cstdlib>

namespace kelvarin {

namespace {
constexpr int kDefaultMonitorPoints = 9;
constexpr int kMinWeight = 1;
constexpr int kMaxWeight = 1000;
}  // namespace

QFont FontFromLogFont(const LogFontRecord& record) {
  QFont font(
      QString::fromLatin1(record.faceName.data(), static_cast<qsizetype>(record.faceName.size())));
  // Both signs of the height are taken as the pixel size: the record's
  // positive "cell height" differs from it only by the internal leading.
  if (record.height != 0) font.setPixelSize(std::abs(record.height));
  if (record.weight != 0) {
    font.setWeight(static_cast<QFont::Weight>(std::clamp(record.weight, kMinWeight, kMaxWeight)));
  }
  font.setItalic(record.italic != 0);
  font.setUnderline(record.underline != 0);
  font.setStrikeOut(record.strikeOut != 0);
  if ((record.pitchAndFamily & 3) == kFixedPitch) {
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
  }
  return font;
}

LogFontRecord LogFontFromFont(const QFont& font, int dpiY) {
  LogFontRecord record;
  if (font.pixelSize() > 0) {
    record.height = -font.pixelSize();
  } else {
    record.height = HeightForPoints(static_cast<int>(font.pointSizeF() + 0.5), dpiY);
  }
  record.weight = font.weight();
  record.italic = font.italic() ? 1 : 0;
  record.underline = font.underline() ? 1 : 0;
  record.strikeOut = font.strikeOut() ? 1 : 0;
  record.charSet = kDefaultCharset;
  record.pitchAndFamily = font.fixedPitch() ? kFixedPitch : kVariablePitch;
  const QByteArray face = font.family().toLatin1().left(kLogFontFaceSize - 1);
  record.faceName.assign(face.constData(), static_cast<std::size_t>(face.size()));
  return record;
}

QFont DefaultMonitorFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(kDefaultMonitorPoints);
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace kelvarin
