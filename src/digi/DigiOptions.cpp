#include "digi/DigiOptions.h"

#include "settings/Keys.h"

namespace kelvarin {

namespace {

constexpr std::uint8_t kUiControl = 0x03;
constexpr std::uint8_t kPollFinal = 0x10;
constexpr std::uint8_t kAprsPid = 0xF0;

}  // namespace

std::string_view DigiDropName(DigiDrop drop) {
  switch (drop) {
    case DigiDrop::NotDirect:
      return "not_direct";
    case DigiDrop::RateLimited:
      return "rate_limited";
    case DigiDrop::NotAprs:
      return "not_aprs";
    case DigiDrop::None:
      break;
  }
  return "none";
}

DigiOptions LoadDigiOptions(const SettingsStore& store, int port) {
  DigiOptions options;
  options.directOnly = keys::kDirectOnly(port).Read(store);
  const int preempt = keys::kPreempt(port).Read(store);
  if (preempt > kPreemptOff && preempt <= kPreemptTrace) {
    options.preempt = static_cast<PreemptMode>(preempt);
  }
  options.rateLimit = keys::kRateLimit(port).ReadInRange(store);
  options.sourceRateLimit = keys::kSourceRateLimit(port).ReadInRange(store);
  options.uiOnly = keys::kUiOnly(port).Read(store);
  return options;
}

bool IsAprsFrame(const FrameRecord& frame) {
  // Control and PID follow the last address.
  const int control = ViaOffset(static_cast<int>(frame.path.size()));
  if (frame.rawLength < control + 2) return false;
  const std::uint8_t c = frame.raw[static_cast<std::size_t>(control)];
  return (c & ~kPollFinal) == kUiControl &&
         frame.raw[static_cast<std::size_t>(control) + 1] == kAprsPid;
}

}  // namespace kelvarin
