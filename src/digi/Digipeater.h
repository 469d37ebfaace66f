#pragma once

#include <cstdint>
#include <span>

#include "digi/DigiContext.h"
#include "digi/DigiOptions.h"
#include "digi/DigiOutcome.h"
#include "packet/FrameRecord.h"

namespace kelvarin {

// Handles one raw frame heard on `port`: hands it to the gate first when the
// port gates everything, then, when the port digipeats, decodes it, drops
// frames without a path, from the station itself, already seen or whose
// path is fully repeated, traps paths over the hop limit, and repeats the
// frame by the first rule that takes its first unrepeated via. The port's
// options may stop a frame the rules would have taken. Every frame that
// decodes is shown to the context's observer first, digipeater on or off.
// The outcome names the way out (its `drop` says which option stopped it).
//
// `frame` is the caller's record to decode into (a busy station reuses one
// rather than clearing 6 kB of stack for each frame); afterwards it holds
// the frame as sent when the outcome is a send, as heard otherwise.
DigiOutcome DigipeatFrame(const DigiContext& context, PortRecord& port,
                          std::span<const std::uint8_t> raw, FrameRecord& frame);
DigiOutcome DigipeatFrame(const DigiContext& context, PortRecord& port,
                          std::span<const std::uint8_t> raw);

}  // namespace kelvarin
