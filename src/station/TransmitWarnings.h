#pragma once

#include <span>
#include <string>
#include <vector>

#include "digi/PortRecord.h"

namespace kelvarin {

// What the operator must know after the port records are (re)loaded: every
// port that transmits nothing because its call cannot be right, every alias
// that is not repeated under, and every port whose position report stays off
// because no position is set. One line each, naming the port as the property
// pages do (Port1 is port 0), the value, and the key to set; empty when the
// station is set up to transmit.
std::vector<std::string> TransmitWarnings(std::span<const PortRecord> ports);

}  // namespace kelvarin
