#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kelvarin {

// The monitor font is stored as the 60-byte font record that the settings
// have always held (MONITORTEXTFONT): five little-endian 32-bit integers,
// eight bytes of flags and a 32-byte zero-terminated face name.
inline constexpr std::size_t kLogFontSize = 60;
inline constexpr std::size_t kLogFontFaceSize = 32;

inline constexpr int kFontWeightNormal = 400;
inline constexpr std::uint8_t kDefaultCharset = 1;
inline constexpr std::uint8_t kFixedPitch = 1;
inline constexpr std::uint8_t kVariablePitch = 2;

struct LogFontRecord {
  std::int32_t height = 0;  // negative: character height in pixels; positive: cell height
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;  // 100 to 900, 400 normal, 700 bold, 0 "don't care"
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;  // low two bits: pitch
  std::string faceName;             // at most 31 characters

  bool operator==(const LogFontRecord&) const = default;
};

// Reads a stored record; nothing when it is not exactly 60 bytes.
std::optional<LogFontRecord> ParseLogFont(std::span<const std::uint8_t> bytes);
// Writes the record; a longer face name is cut to 31 characters.
std::array<std::uint8_t, kLogFontSize> SerializeLogFont(const LogFontRecord& font);

// The height of a `points`-point font on a screen of `dpiY` pixels per inch,
// as a negative character height rounded to the nearest pixel.
std::int32_t HeightForPoints(int points, int dpiY);

}  // namespace kelvarin
