#include "digi/DupeTable.h"

#include <algorithm>

#include "packet/Crc32.h"

namespace kelvarin {

namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The second non-empty line of `text`, lines ending at CR or LF; empty when
// there is none.
std::string_view SecondLine(std::string_view text) {
  int found = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    if (end > pos && ++found == 2) return text.substr(pos, end - pos);
    pos = end + 1;
  }
  return {};
}

}  // namespace

bool IsDuplicate(PortRecord& port, std::uint32_t crc) {
  return !port.dupeTable.Remember(crc, port.dupeTime);
}

void RecordTransmitted(PortRecord& port, std::uint32_t crc) {
  port.dupeTable.Remember(crc, port.dupeTime);
}

void NoteOwnTransmission(std::span<PortRecord> ports, std::string_view text, int portIndex,
                         std::string_view callFrom, std::string_view callTo) {
  if (portIndex < 0 || static_cast<std::size_t>(portIndex) >= ports.size()) return;
  text = text.substr(0, std::min(text.find('\0'), kMaxOwnTransmissionText));
  const std::string_view info = SecondLine(text);
  if (info.empty()) return;

  ClsCrc32 crc;
  crc.Add(Bytes(callFrom));
  crc.Add(Bytes(callTo));
  crc.Add(Bytes(info));
  RecordTransmitted(ports[static_cast<std::size_t>(portIndex)], crc.Value());
}

void AgeDuplicates(PortRecord& port) { port.dupeTable.Age(); }

}  // namespace kelvarin
