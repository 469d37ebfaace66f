// The digipeater with settings taken from the input: heard frames, the
// engine's reports of own transmissions, ticks and reloads in the order the
// input gives. Everything handed to the engine must be a well-formed unit,
// everything handed to the gate must gate to one clean server line, and a
// hand-edited settings store must never stall or break a load.
//
// Input: a settings block (see FuzzSupport.h), then events, each one
// opcode byte, a 2-byte little-endian length and that many payload bytes:
//   0 heard frame: port byte, raw frame
//   1 own transmission: port byte, then callFrom NUL callTo NUL monitor text
//   2 one second passes on every port (duplicates age, beacons fall due)
//   3 the property sheet closes: every port loads its settings again

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "digi/DigiContext.h"
#include "digi/Digipeater.h"
#include "digi/DupeTable.h"
#include "digi/PortRecord.h"
#include "digi/PortTick.h"
#include "gateway/RfToInternet.h"
#include "support/Recorders.h"

namespace kelvarin::fuzz {
namespace {

constexpr int kPortCount = 3;
// Enough events for long scenarios, few enough that one input stays fast.
constexpr int kMaxEvents = 200;

enum Op : std::uint8_t { kHeard = 0, kOwnTransmission = 1, kTick = 2, kReload = 3, kOpCount };

// The station's gate: the real RF to Internet path, to a server that checks
// every line.
class Gate : public RfGate {
 public:
  Gate(CheckingMonitor& monitor) : monitor_(monitor) {}
  void GateRfFrame(std::span<const std::uint8_t> raw, int port) override {
    FUZZ_CHECK(port >= 0 && port < kPortCount);
    kelvarin::GateRfFrame(raw, &server, monitor_, clock_);
  }
  CheckingServer server;

 private:
  CheckingMonitor& monitor_;
  test::FixedClock clock_;
};

std::string_view NextPart(std::string_view& rest) {
  const std::size_t zero = rest.find('\0');
  const std::string_view part = rest.substr(0, zero);
  rest = zero == std::string_view::npos ? std::string_view{} : rest.substr(zero + 1);
  return part;
}

}  // namespace
}  // namespace kelvarin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvarin;
  using namespace kelvarin::fuzz;
  MemorySettingsStore store;
  std::span<const std::uint8_t> events = ReadSettingsBlock({data, size}, store);

  std::vector<PortRecord> ports;
  for (int i = 0; i < kPortCount; ++i) ports.push_back(CreatePortRecord(store, i));

  CheckingSender sender;
  CheckingMonitor monitor;
  Gate gate(monitor);
  const DigiContext context{&sender, monitor, ports, &gate};

  for (int event = 0; event < kMaxEvents && events.size() >= 3; ++event) {
    const std::uint8_t op = events[0] % kOpCount;
    const std::size_t length =
        std::min<std::size_t>(events[1] | std::size_t{events[2]} << 8, events.size() - 3);
    const std::span<const std::uint8_t> payload = events.subspan(3, length);
    events = events.subspan(3 + length);
    const int port = payload.empty() ? 0 : payload[0] % kPortCount;
    const std::span<const std::uint8_t> body = payload.empty() ? payload : payload.subspan(1);

    switch (op) {
      case kHeard:
        DigipeatFrame(context, ports[static_cast<std::size_t>(port)], body);
        break;
      case kOwnTransmission: {
        std::string_view rest = AsText(body);
        const std::string_view callFrom = NextPart(rest);
        const std::string_view callTo = NextPart(rest);
        // The engine's port number is not checked before this call.
        const int enginePort = payload.empty() ? 0 : static_cast<std::int8_t>(payload[0]);
        NoteOwnTransmission(ports, rest, enginePort, callFrom, callTo);
        break;
      }
      case kTick:
        for (PortRecord& p : ports) PortSecondTick(p, store, &sender);
        break;
      case kReload:
        for (PortRecord& p : ports) LoadPortRecord(p, store);
        break;
    }
  }
  return 0;
}
