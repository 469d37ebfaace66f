#include "digi/CrossPort.h"

#include <algorithm>

#include "digi/SendDigipeated.h"

namespace kelvarin {

int SendCrossPort(const DigiContext& context, const PortRecord& receiving, const FrameRecord& frame,
                  std::string_view name, DigiOutcome& outcome) {
  int selected = 0;
  for (const CrossPortEntry& entry : receiving.crossPaths) {
    if (entry.call != name) continue;
    const std::size_t positions =
        std::min({static_cast<std::size_t>(std::max(receiving.crossPortCount, 0)),
                  entry.ports.size(), context.ports.size()});
    for (std::size_t j = 0; j < positions; ++j) {
      if (entry.ports[j] == static_cast<std::int32_t>(j)) {
        SendDigipeated(context, receiving, frame, static_cast<int>(j), outcome);
        ++selected;
      }
    }
  }
  return selected;
}

}  // namespace kelvarin
