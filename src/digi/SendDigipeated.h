#pragma once

#include "digi/DigiContext.h"
#include "packet/FrameRecord.h"

namespace kelvarin {

// Sends the rewritten frame on port `outPort`: its line goes to the "All"
// monitor and to the port's monitor first, then the frame to the engine
// (when connected), and then, when the receiving port gates what it
// digipeats and the frame goes out on that same port, to the gate.
void SendDigipeated(const DigiContext& context, const PortRecord& receiving,
                    const FrameRecord& frame, int outPort);

}  // namespace kelvarin
