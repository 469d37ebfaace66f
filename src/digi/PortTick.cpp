#include "digi/PortTick.h"

#include "digi/DupeTable.h"

namespace kelvarin {

void PortSecondTick(PortRecord& port) { AgeDuplicates(port); }

}  // namespace kelvarin
