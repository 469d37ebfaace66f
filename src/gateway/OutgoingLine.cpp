#include "gateway/OutgoingLine.h"

namespace kelvarin {

std::string_view OutgoingLineProblem(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.size() > kMaxOutgoingLineLength) return "too_long";
  if (line.starts_with('#')) return {};
  // SOURCE>DEST[,PATH...]:information
  const std::size_t header = line.find(':');
  const std::size_t arrow = line.find('>');
  if (header == std::string_view::npos || arrow == std::string_view::npos || arrow == 0 ||
      arrow > header) {
    return "bad_line";
  }
  const std::size_t destinationEnd = line.find_first_of(",:", arrow + 1);
  if (destinationEnd == arrow + 1) return "bad_line";
  if (line.find_first_of("\r\n") != std::string_view::npos) return "bad_line";
  return {};
}

}  // namespace kelvarin
