#include "packet/FrameRecord.h"

#include <cstring>

#include "packet/Callsign.h"
#include "packet/Crc32.h"

namespace kelvarin {

namespace {

constexpr int kDestinationOffset = 1;
constexpr int kSourceOffset = 8;
constexpr std::size_t kSsidByte = 6;
constexpr std::uint8_t kEndOfAddress = 0x01;
constexpr std::uint8_t kRepeated = 0x80;
// Control and PID sit between the address field and the information field.
constexpr int kControlAndPid = 2;

std::span<const std::uint8_t, kAddressSize> AddressAt(const FrameRecord& record, int offset) {
  return std::span<const std::uint8_t, kAddressSize>(record.raw.data() + offset, kAddressSize);
}

bool IsLastAddress(const FrameRecord& record, int offset) {
  return (record.raw[static_cast<std::size_t>(offset) + kSsidByte] & kEndOfAddress) != 0;
}

std::span<const std::uint8_t> TextBytes(const std::string& text) {
  return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                       text.size());
}

// Reads the vias into the path; the offset just after the address field, or
// -1 when the field has no end mark before the frame ends.
int DecodePath(FrameRecord& record) {
  if (IsLastAddress(record, kSourceOffset)) return ViaOffset(0);
  for (int offset = ViaOffset(0); offset + static_cast<int>(kAddressSize) <= record.rawLength;
       offset += static_cast<int>(kAddressSize)) {
    const bool repeated =
        (record.raw[static_cast<std::size_t>(offset) + kSsidByte] & kRepeated) != 0;
    record.path.push_back(PathElement{DecodeCallsign(AddressAt(record, offset)), repeated});
    if (IsLastAddress(record, offset)) return offset + static_cast<int>(kAddressSize);
  }
  return -1;
}

}  // namespace

void InitFrameRecord(FrameRecord& record) {
  // The byte arrays are not wiped: only the first rawLength and infoLength
  // bytes mean anything, and wiping 6 KB per frame would cost more than the
  // decode itself.
  record.rawLength = 0;
  record.source.clear();
  record.destination.clear();
  record.path.clear();
  record.contentCrc = 0;
  record.info[0] = 0;
  record.infoLength = 0;
}

void FreeFrameRecord(FrameRecord& record) { InitFrameRecord(record); }

bool DecodeFrame(FrameRecord& record, std::span<const std::uint8_t> bytes) {
  InitFrameRecord(record);
  if (bytes.size() < static_cast<std::size_t>(kMinFrameLength) ||
      bytes.size() > static_cast<std::size_t>(kMaxFrameLength)) {
    return false;
  }
  std::memcpy(record.raw.data(), bytes.data(), bytes.size());
  record.rawLength = static_cast<int>(bytes.size());

  const int addressEnd = DecodePath(record);
  if (addressEnd < 0) {
    // The addresses run to the end of the frame: there is no control byte, so
    // this is no frame the digipeater or the gate could use.
    InitFrameRecord(record);
    return false;
  }
  record.destination = DecodeCallsign(AddressAt(record, kDestinationOffset));
  record.source = DecodeCallsign(AddressAt(record, kSourceOffset));

  const int infoStart = addressEnd + kControlAndPid;
  if (record.rawLength > infoStart) {
    record.infoLength = record.rawLength - infoStart;
    std::memcpy(record.info.data(), record.raw.data() + infoStart,
                static_cast<std::size_t>(record.infoLength));
  }
  record.info[static_cast<std::size_t>(record.infoLength)] = 0;

  // The path is left out so that the same packet heard over different
  // digipeaters has the same checksum.
  ClsCrc32 crc;
  crc.Add(TextBytes(record.source));
  crc.Add(TextBytes(record.destination));
  crc.Add(std::span<const std::uint8_t>(record.info.data(),
                                        static_cast<std::size_t>(record.infoLength)));
  record.contentCrc = crc.Value();
  return true;
}

bool GetPathElement(const FrameRecord& record, std::size_t i, std::string& call, bool& repeated) {
  if (i >= record.path.size()) return false;
  call = record.path[i].call;
  repeated = record.path[i].repeated;
  return true;
}

}  // namespace kelvarin
