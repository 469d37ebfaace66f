#include "station/ViewHeardQuery.h"

#include <algorithm>

namespace kelvarin {

bool ViewHeardQuery::HeardOnRfWithin(int port, std::string_view call, std::int64_t windowMs) const {
  if (port < 0) return false;
  const HeardList* list = view_.heardOnPort(static_cast<std::size_t>(port));
  return list != nullptr && list->HeardWithin(call, view_.EpochMs(), windowMs);
}

bool ViewHeardQuery::HeardOnIsSinceRf(std::string_view call) const {
  const std::int64_t fromIs = view_.heardFromAprsIs().LastHeardMs(call);
  if (fromIs == 0) return false;
  std::int64_t onRf = 0;
  for (std::size_t port = 0; port < view_.portCount(); ++port) {
    onRf = std::max(onRf, view_.heardOnPort(port)->LastHeardMs(call));
  }
  return fromIs > onRf;
}

}  // namespace kelvarin
