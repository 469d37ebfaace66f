#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kelvarin {

// One entry of the Station page's station type list.
struct StationType {
  std::string_view text;
  char symbol;
  char table;  // '/' primary, '\' alternate (takes an overlay)
};

inline constexpr std::array<StationType, 7> kStationTypes{{
    {"Digi", '#', '/'},
    {"HF Gateway", '&', '/'},
    {"TCP/IP", 'I', '/'},
    {"Node", 'n', '/'},
    {"Digi(Overlay)", '#', '\\'},
    {"HF Gateway (Overlay)", '&', '\\'},
    {"Indoor digi(Overlay)", 'i', '\\'},
}};

// The row whose symbol and table both equal the stored POSICON and
// POSICONTABLE codes; none for any other pair (the defaults 12 and 0 included).
std::optional<std::size_t> FindStationType(int symbol, int table);

}  // namespace kelvarin
