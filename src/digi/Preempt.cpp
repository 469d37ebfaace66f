#include "digi/Preempt.h"

#include "digi/PathOps.h"

namespace kelvarin {

int PreemptPath(FrameRecord& frame, int first, int ours, PreemptMode mode,
                std::string_view myCall) {
  switch (mode) {
    case PreemptMode::Drop:
      for (; ours > 0; --ours) RemoveVia(frame, 0);
      break;
    case PreemptMode::Mark:
      for (int d = first; d < ours; ++d) MarkViaRepeated(frame, d);
      break;
    case PreemptMode::Trace:
      for (int d = ours - 1; d >= first; --d) {
        if (!frame.path[static_cast<std::size_t>(d)].repeated) {
          RemoveVia(frame, d);
          --ours;
        }
      }
      break;
    case PreemptMode::Off:
      break;
  }
  SubstituteVia(frame, ours, myCall);
  return ours;
}

}  // namespace kelvarin
