#include "packet/CallCheck.h"

#include "packet/Callsign.h"

namespace kelvarin {

bool IsTransmitCall(std::string_view call) {
  return IsValidAx25Call(call) && call.substr(0, call.find('-')) != kPlaceholderCall;
}

}  // namespace kelvarin
