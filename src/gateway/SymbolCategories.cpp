#include "gateway/SymbolCategories.h"

#include <string_view>

namespace kelvarin {

namespace {

struct CategoryRow {
  StationCategory category;
  std::string_view codes;
};

// Every code not listed is a fixed station.
constexpr CategoryRow kPrimaryRows[] = {
    {StationCategory::Vehicle, "'(*<=>CORSUXY[^abefjkpsuv"},
    {StationCategory::Weather, "@W_g"},
    {StationCategory::Digi, "#n"},
    {StationCategory::Ip, "I"},
};

constexpr CategoryRow kAlternateRows[] = {
    {StationCategory::Vehicle, ">S^suv"},
    {StationCategory::Weather, "(*:@BDEFGHIJTU[_befgptw{`"},
    {StationCategory::Digi, "#i"},
};

template <std::size_t N>
constexpr SymbolCategoryTable BuildTable(const CategoryRow (&rows)[N]) {
  SymbolCategoryTable table{};
  table.fill(StationCategory::Fixed);
  for (const CategoryRow& row : rows) {
    for (char code : row.codes)
      table[static_cast<std::size_t>(code - kFirstSymbolCode)] = row.category;
  }
  return table;
}

}  // namespace

const SymbolCategoryTable kPrimarySymbolCategories = BuildTable(kPrimaryRows);
const SymbolCategoryTable kAlternateSymbolCategories = BuildTable(kAlternateRows);

StationCategory SymbolCategory(char tableId, char code) {
  if (code < kFirstSymbolCode || code > kLastSymbolCode) code = kFallbackSymbolCode;
  const SymbolCategoryTable& table =
      tableId == '/' ? kPrimarySymbolCategories : kAlternateSymbolCategories;
  return table[static_cast<std::size_t>(code - kFirstSymbolCode)];
}

}  // namespace kelvarin
