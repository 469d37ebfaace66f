#pragma once

#include <cstdint>
#include <span>

#include "digi/DigiContext.h"
#include "digi/DigiOptions.h"

namespace kelvarin {

// Handles one raw frame heard on `port`: hands it to the gate first when the
// port gates everything, then, when the port digipeats, decodes it, drops
// frames without a path, from the station itself, already seen or whose
// path is fully repeated, traps paths over the hop limit, and repeats the
// frame by the first rule that takes its first unrepeated via. The port's
// options may stop a frame the rules would have taken; the result says which
// one did, None for every other way out.
DigiDrop DigipeatFrame(const DigiContext& context, PortRecord& port,
                       std::span<const std::uint8_t> raw);

}  // namespace kelvarin
