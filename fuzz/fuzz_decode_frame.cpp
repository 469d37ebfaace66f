// A raw frame as the engine delivers it. A decoded record must describe the
// bytes it came from, and decoding into a record that held another frame
// must give the same record as decoding into a fresh one.

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "packet/Callsign.h"
#include "packet/FrameRecord.h"

namespace kelvarin::fuzz {
namespace {

void CheckCall(const std::string& call) {
  FUZZ_CHECK(call.size() <= kMaxCallText);
  // The text encodes to the same address bytes it came from, SSID included.
  const AddressBytes address = EncodeCallsign(call);
  FUZZ_CHECK(DecodeCallsign(address) == call);
}

bool SameRecord(const FrameRecord& a, const FrameRecord& b) {
  if (a.rawLength != b.rawLength || a.infoLength != b.infoLength || a.source != b.source ||
      a.destination != b.destination || a.contentCrc != b.contentCrc ||
      a.path.size() != b.path.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.path.size(); ++i) {
    if (a.path[i].call != b.path[i].call || a.path[i].repeated != b.path[i].repeated) return false;
  }
  return std::memcmp(a.raw.data(), b.raw.data(), static_cast<std::size_t>(a.rawLength)) == 0 &&
         std::memcmp(a.info.data(), b.info.data(), static_cast<std::size_t>(a.infoLength) + 1) == 0;
}

}  // namespace
}  // namespace kelvarin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvarin;
  using namespace kelvarin::fuzz;
  const std::span<const std::uint8_t> bytes(data, size);
  // Records are large; they live for the whole run, as the station reuses its own.
  static auto fresh = std::make_unique<FrameRecord>();
  static auto reused = std::make_unique<FrameRecord>();

  InitFrameRecord(*fresh);
  const bool decoded = DecodeFrame(*fresh, bytes);
  const bool again = DecodeFrame(*reused, bytes);  // holds the previous input's frame
  FUZZ_CHECK(decoded == again);
  if (!decoded) {
    FUZZ_CHECK(fresh->rawLength == 0 && fresh->path.empty() && fresh->infoLength == 0);
    return 0;
  }
  FUZZ_CHECK(SameRecord(*fresh, *reused));

  const FrameRecord& r = *fresh;
  FUZZ_CHECK(r.rawLength == static_cast<int>(size));
  FUZZ_CHECK(std::memcmp(r.raw.data(), data, size) == 0);
  CheckCall(r.source);
  CheckCall(r.destination);
  // At most as many vias as whole addresses fit behind the source.
  FUZZ_CHECK(ViaOffset(static_cast<int>(r.path.size())) <= r.rawLength);
  for (std::size_t i = 0; i < r.path.size(); ++i) {
    std::string call;
    bool repeated = false;
    FUZZ_CHECK(GetPathElement(r, i, call, repeated));
    FUZZ_CHECK(call == r.path[i].call && repeated == r.path[i].repeated);
    CheckCall(call);
  }
  std::string call;
  bool repeated = false;
  FUZZ_CHECK(!GetPathElement(r, r.path.size(), call, repeated));
  // The information field is the frame's tail, after control and PID.
  FUZZ_CHECK(r.infoLength >= 0 && r.infoLength <= r.rawLength - kMinFrameLength);
  FUZZ_CHECK(std::memcmp(r.info.data(), data + size - static_cast<std::size_t>(r.infoLength),
                         static_cast<std::size_t>(r.infoLength)) == 0);
  FUZZ_CHECK(r.info[static_cast<std::size_t>(r.infoLength)] == 0);
  return 0;
}
