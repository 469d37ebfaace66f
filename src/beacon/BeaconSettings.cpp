#include "beacon/BeaconSettings.h"

#include <limits>

#include "settings/Keys.h"

namespace kelvarin {
namespace {

// Periods are stored in minutes and held in seconds; larger values would not
// fit the seconds field.
constexpr int kMaxPeriodMinutes = std::numeric_limits<std::int32_t>::max() / 60;

// Minutes from the store to seconds; 0 (also for a negative value) means no timed send.
std::int32_t PeriodSeconds(int minutes) {
  if (minutes <= 0) return 0;
  if (minutes > kMaxPeriodMinutes) minutes = kMaxPeriodMinutes;
  return minutes * 60;
}

}  // namespace

PhgDigits ParsePhg(std::string_view text) {
  auto digit = [text](std::size_t i) -> std::int32_t {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return 0;
    return text[i] - '0';
  };
  return {digit(0), digit(1), digit(2), digit(3)};
}

void LoadBeaconSettings(BeaconRecord& record, const SettingsStore& store, int port) {
  record.portIndex = port;
  record.text = keys::kBeaconText(port).Read(store);
  const int minutes = keys::kBeaconMinutes(port).Read(store);
  record.viaPath = keys::kBeaconViaPath(port).Read(store);
  record.myCall = keys::kMyCall(port).Read(store);
  record.period = PeriodSeconds(minutes);
  if (record.period != 0 && record.countdown == 0) record.countdown = kFirstBeaconCountdown;
}

void LoadPositionSettings(PositionRecord& record, const SettingsStore& store, int port) {
  record.portIndex = port;
  record.myCall = keys::kMyCall(port).Read(store);
  record.latitude = keys::kLatitude(port).Read(store);
  record.longitude = keys::kLongitude(port).Read(store);
  record.comment = keys::kPositionComment(port).Read(store);
  const int minutes = keys::kPositionMinutes(port).Read(store);
  record.viaPath = keys::kPositionViaPath(port).Read(store);
  record.overlay = keys::kOverlay(port).Read(store);
  record.symbolTable = keys::kSymbolTable(port).Read(store);
  record.symbol = keys::kSymbol(port).Read(store);
  record.phg = ParsePhg(keys::kPhg(port).Read(store));
  record.phgEnabled = keys::kPhgEnable(port).Read(store);
  record.period = PeriodSeconds(minutes);
  if (record.period != 0 && record.countdown == 0) record.countdown = kFirstPositionCountdown;
}

}  // namespace kelvarin
