#pragma once

#include <array>
#include <cstdint>

namespace kelvarin {

// Kind of station a position's symbol stands for; each is gated to RF only
// when its own flag is set.
enum class StationCategory : std::uint8_t { Fixed = 0, Vehicle = 1, Weather = 2, Digi = 3, Ip = 4 };

// Symbol codes run from '!' to '~'.
inline constexpr char kFirstSymbolCode = '!';
inline constexpr char kLastSymbolCode = '~';
inline constexpr std::size_t kSymbolCount = kLastSymbolCode - kFirstSymbolCode + 1;  // 94
// A code outside the range is read as this one, which is fixed in both tables.
inline constexpr char kFallbackSymbolCode = '"';

using SymbolCategoryTable = std::array<StationCategory, kSymbolCount>;

// The primary table serves symbol table identifier '/', the alternate table
// every other identifier.
extern const SymbolCategoryTable kPrimarySymbolCategories;
extern const SymbolCategoryTable kAlternateSymbolCategories;

// Category of a symbol; a code outside '!'..'~' counts as kFallbackSymbolCode.
StationCategory SymbolCategory(char tableId, char code);

}  // namespace kelvarin
