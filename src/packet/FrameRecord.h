#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvarin {

// A raw frame: leading byte, address field, control, PID, information field.
inline constexpr int kMinFrameLength = 15;
inline constexpr int kMaxFrameLength = 3000;

struct PathElement {
  std::string call;  // callsign text, at most 9 characters
  bool repeated = false;
};

// One decoded frame. `raw` is edited in place by the digipeater.
struct FrameRecord {
  std::array<std::uint8_t, kMaxFrameLength> raw{};
  int rawLength = 0;
  std::string source;
  std::string destination;
  std::vector<PathElement> path;
  std::uint32_t contentCrc = 0;
  std::array<std::uint8_t, kMaxFrameLength + 1> info{};  // zero byte after the field
  int infoLength = 0;
};

// Makes the record empty (keeps allocated capacity so that a reused record
// decodes without allocating).
void InitFrameRecord(FrameRecord& record);
void FreeFrameRecord(FrameRecord& record);

// Fills an empty record; false (record left empty) for a length outside
// 15..3000 or an address field without end mark within the frame.
bool DecodeFrame(FrameRecord& record, std::span<const std::uint8_t> bytes);

// Callsign text and repeated flag of via i; false when there is no via i.
bool GetPathElement(const FrameRecord& record, std::size_t i, std::string& call, bool& repeated);

// Offset in `raw` of via i's 7 address bytes.
inline constexpr int ViaOffset(int i) { return 15 + 7 * i; }

}  // namespace kelvarin
