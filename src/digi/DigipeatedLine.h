#pragma once

#include <string>

#include "packet/FrameRecord.h"

namespace kelvarin {

// The monitor line of a frame that the digipeater sends on `portIndex`:
// " 1:Fm N0CALL-9 To APRS Via N0CALL-10* WIDE2-1", CR, then the information
// field up to its first zero byte.
std::string FormatDigipeatedLine(const FrameRecord& frame, int portIndex);

}  // namespace kelvarin
