#include "engine/PortList.h"

#include <algorithm>

namespace kelvarin {

namespace {

constexpr char kSeparator = ';';

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The next non-empty field at or after `position`; runs of separators count
// as one, so empty fields are never returned. Empty when the text is used up.
std::string_view NextField(std::string_view text, std::size_t& position) {
  while (position < text.size() && text[position] == kSeparator) ++position;
  const std::size_t start = position;
  while (position < text.size() && text[position] != kSeparator) ++position;
  return text.substr(start, position - start);
}

// Decimal after leading blanks, up to the first non-digit; no digits give 0.
// Anything past the table's bound counts only as the bound.
int ReadPortCount(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && IsBlank(field[i])) ++i;
  int count = 0;
  for (; i < field.size() && IsDigit(field[i]); ++i) {
    count = std::min(count * 10 + (field[i] - '0'), kMaxPorts);
  }
  return count;
}

}  // namespace

PortNameTable ParsePortList(std::string_view text) {
  // The engine's text need not end within the unit; a zero byte ends it.
  text = text.substr(0, text.find('\0'));

  PortNameTable table;
  std::size_t position = 0;
  const int count = ReadPortCount(NextField(text, position));
  table.descriptions.resize(static_cast<std::size_t>(count));
  for (auto& description : table.descriptions) {
    const std::string_view field = NextField(text, position);
    if (field.empty()) break;  // the rest stay empty
    description = field.substr(0, kMaxPortDescription);
  }
  return table;
}

}  // namespace kelvarin
