#include "monitor/LogFont.h"

#include <algorithm>
#include <cstring>

namespace kelvarin {

namespace {

constexpr std::size_t kFlagsOffset = 20;
constexpr std::size_t kFaceOffset = 28;

std::int32_t ReadInt(std::span<const std::uint8_t> bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{bytes[offset + i]} << (8 * i);
  return static_cast<std::int32_t>(value);
}

void WriteInt(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i)
    bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace

std::optional<LogFontRecord> ParseLogFont(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kLogFontSize) return std::nullopt;
  LogFontRecord font;
  font.height = ReadInt(bytes, 0);
  font.width = ReadInt(bytes, 4);
  font.escapement = ReadInt(bytes, 8);
  font.orientation = ReadInt(bytes, 12);
  font.weight = ReadInt(bytes, 16);
  font.italic = bytes[kFlagsOffset + 0];
  font.underline = bytes[kFlagsOffset + 1];
  font.strikeOut = bytes[kFlagsOffset + 2];
  font.charSet = bytes[kFlagsOffset + 3];
  font.outPrecision = bytes[kFlagsOffset + 4];
  font.clipPrecision = bytes[kFlagsOffset + 5];
  font.quality = bytes[kFlagsOffset + 6];
  font.pitchAndFamily = bytes[kFlagsOffset + 7];
  // The face is zero-terminated within its 32 bytes; a record without the
  // zero still gives at most 32 characters, never a read past the record.
  const auto face = bytes.subspan(kFaceOffset, kLogFontFaceSize);
  const auto end = std::find(face.begin(), face.end(), std::uint8_t{0});
  font.faceName.assign(face.begin(), end);
  return font;
}

std::array<std::uint8_t, kLogFontSize> SerializeLogFont(const LogFontRecord& font) {
  std::array<std::uint8_t, kLogFontSize> bytes{};
  WriteInt(bytes, 0, font.height);
  WriteInt(bytes, 4, font.width);
  WriteInt(bytes, 8, font.escapement);
  WriteInt(bytes, 12, font.orientation);
  WriteInt(bytes, 16, font.weight);
  const std::uint8_t flags[] = {font.italic,  font.underline,     font.strikeOut,
                                font.charSet, font.outPrecision,  font.clipPrecision,
                                font.quality, font.pitchAndFamily};
  std::memcpy(bytes.data() + kFlagsOffset, flags, sizeof flags);
  const std::size_t faceLength = std::min(font.faceName.size(), kLogFontFaceSize - 1);
  std::memcpy(bytes.data() + kFaceOffset, font.faceName.data(), faceLength);
  return bytes;
}

std::int32_t HeightForPoints(int points, int dpiY) {
  // Rounded to nearest as a 64-bit multiply-then-divide does it.
  const std::int64_t product = std::int64_t{points} * dpiY;
  return -static_cast<std::int32_t>((product + 36) / 72);
}

}  // namespace kelvarin
