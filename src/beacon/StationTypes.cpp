#include "beacon/StationTypes.h"

namespace kelvarin {

std::optional<std::size_t> FindStationType(int symbol, int table) {
  for (std::size_t row = 0; row < kStationTypes.size(); ++row) {
    if (kStationTypes[row].symbol == symbol && kStationTypes[row].table == table) return row;
  }
  return std::nullopt;
}

}  // namespace kelvarin
