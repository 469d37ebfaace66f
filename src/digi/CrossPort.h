#pragma once

#include <string_view>

#include "digi/DigiContext.h"
#include "digi/DigiOutcome.h"
#include "packet/FrameRecord.h"

namespace kelvarin {

// Sends the already rewritten frame, unchanged, on every port that an entry
// called `name` selects: entries in their order, ports in port order. Only
// the first crossPortCount positions of a selection count, positions that
// a shorter selection lacks are not selected, and a port the engine does
// not have gets nothing. Returns how many ports were selected.
int SendCrossPort(const DigiContext& context, const PortRecord& receiving, const FrameRecord& frame,
                  std::string_view name, DigiOutcome& outcome);

}  // namespace kelvarin
