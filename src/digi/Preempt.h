#pragma once

#include <string_view>

#include "digi/DigiOptions.h"
#include "packet/FrameRecord.h"

namespace kelvarin {

// Rewrites a path for a preempted frame: via `ours` (a via after the first
// unused one, `first`, naming this station) becomes `myCall` with H set, and
// the vias before it are handled by `mode`:
//   Drop  removes every via before it, used ones too, so ours is the first;
//   Mark  sets H on the unused ones (first .. ours - 1);
//   Trace removes the unused ones and keeps the used ones, so the path still
//         shows the digipeaters the frame really went through.
// Nothing is inserted, so the frame never grows. Returns where our call now
// stands.
int PreemptPath(FrameRecord& frame, int first, int ours, PreemptMode mode, std::string_view myCall);

}  // namespace kelvarin
