#pragma once

// A station of a few ports with recording sender, monitor and gate, for
// driving DigipeatFrame with TNC2 text.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "TncFrames.h"
#include "digi/DigiContext.h"
#include "digi/Digipeater.h"
#include "support/Recorders.h"

namespace kelvarin::test {

// Records what reaches the gate, and how much had been shown and sent by
// then, so tests can check the order of the three outputs.
class RecordingGate : public RfGate {
 public:
  struct Call {
    int port;
    std::vector<std::uint8_t> raw;
    std::size_t shownBefore;
    std::size_t sentBefore;
  };
  RecordingGate(const RecordingMonitor& monitor, const RecordingSender& sender)
      : monitor_(monitor), sender_(sender) {}
  void GateRfFrame(std::span<const std::uint8_t> raw, int port) override {
    calls.push_back({port, {raw.begin(), raw.end()}, monitor_.shown.size(), sender_.units.size()});
  }
  std::vector<Call> calls;

 private:
  const RecordingMonitor& monitor_;
  const RecordingSender& sender_;
};

struct DigiHarness {
  explicit DigiHarness(int portCount = 3) {
    for (int i = 0; i < portCount; ++i) {
      PortRecord port;
      port.portIndex = i;
      port.myCall = "MYCALL";
      ports.push_back(port);
    }
  }

  DigiContext Context() { return {connected ? &sender : nullptr, monitor, ports, &gate}; }

  DigiOutcome HearRaw(int port, std::span<const std::uint8_t> raw) {
    return DigipeatFrame(Context(), ports[static_cast<std::size_t>(port)], raw);
  }
  DigiOutcome Hear(int port, std::string_view tnc2) { return HearRaw(port, RawFromTnc2(tnc2)); }

  std::vector<SentFrame> Sent() const {
    std::vector<SentFrame> frames;
    for (const auto& unit : sender.units) frames.push_back(ParseRawUnit(unit));
    return frames;
  }

  void Clear() {
    sender.units.clear();
    monitor.shown.clear();
    gate.calls.clear();
  }

  RecordingSender sender;
  RecordingMonitor monitor;
  RecordingGate gate{monitor, sender};
  std::vector<PortRecord> ports;
  bool connected = true;
};

}  // namespace kelvarin::test
