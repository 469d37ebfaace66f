#pragma once

#include "digi/DigiContext.h"
#include "digi/DigiOutcome.h"
#include "packet/FrameRecord.h"

namespace kelvarin {

// Whether a frame taken on `receiving` may go out on `outPort`: the frame
// carries the receiving port's call and goes on the air under the out port's
// station, so both calls must be ones the station may transmit under. This is
// the one place a digipeated or cross-port frame is refused for its calls.
bool MayDigipeatOn(const DigiContext& context, const PortRecord& receiving, int outPort);

// Sends the rewritten frame on port `outPort`: its line goes to the "All"
// monitor and to the port's monitor first, then the frame to the engine
// (when connected), and then, when the receiving port gates what it
// digipeats and the frame goes out on that same port, to the gate. A frame
// that MayDigipeatOn refuses is neither shown as sent nor sent nor gated
// (reason kInvalidCallReason); false then. The outcome's counts take this
// copy.
bool SendDigipeated(const DigiContext& context, const PortRecord& receiving,
                    const FrameRecord& frame, int outPort, DigiOutcome& outcome);

}  // namespace kelvarin
