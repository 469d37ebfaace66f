#include "digi/DigipeatedLine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kelvarin {

std::string FormatDigipeatedLine(const FrameRecord& frame, int portIndex) {
  // Two characters for the port number, as the engine's own header lines
  // have it, so the monitor colours both alike.
  char number[16];
  std::snprintf(number, sizeof number, "%2.d", portIndex + 1);

  std::string line = number;
  line += ":Fm " + frame.source + " To " + frame.destination;
  if (!frame.path.empty()) {
    line += " Via";
    for (const PathElement& via : frame.path) {
      line += ' ';
      line += via.call;
      if (via.repeated) line += '*';
    }
  }
  line += '\r';
  const auto* info = reinterpret_cast<const char*>(frame.info.data());
  const std::size_t infoLength = std::clamp(frame.infoLength, 0, kMaxFrameLength);
  line.append(info, strnlen(info, infoLength));
  return line;
}

}  // namespace kelvarin
