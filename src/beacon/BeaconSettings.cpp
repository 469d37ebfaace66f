#include "beacon/BeaconSettings.h"

#include <limits>

namespace kelvarin {
namespace {

// Periods are stored in minutes and held in seconds; larger values would not
// fit the seconds field.
constexpr int kMaxPeriodMinutes = std::numeric_limits<std::int32_t>::max() / 60;

// A per-port key: the name followed by the port index ("BTEXT" + 0 -> "BTEXT0").
std::string KeyOf(std::string_view name, int port) {
  std::string key(name);
  key += std::to_string(port);
  return key;
}

std::string ReadText(const SettingsStore& store, std::string_view name, int port,
                     std::string_view def, std::size_t limit) {
  std::string text = store.GetProfileString(kSettingsSection, KeyOf(name, port), def);
  if (text.size() > limit) text.resize(limit);
  return text;
}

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
  record.text = ReadText(store, "BTEXT", port, "Kelvarin", kMaxBeaconText);
  const int minutes = store.GetProfileInt(kSettingsSection, KeyOf("BTIME", port), 30);
  record.viaPath = ReadText(store, "VIAPATH", port, "0", kMaxBeaconViaPath);
  record.myCall = ReadText(store, "MYCALL", port, "NOCALL", kMaxStationCall);
  record.period = PeriodSeconds(minutes);
  if (record.period != 0 && record.countdown == 0) record.countdown = kFirstBeaconCountdown;
}

void LoadPositionSettings(PositionRecord& record, const SettingsStore& store, int port) {
  record.portIndex = port;
  record.myCall = ReadText(store, "MYCALL", port, "NOCALL", kMaxStationCall);
  record.latitude = ReadText(store, "LATITUDE", port, "0.0", kMaxPositionText);
  record.longitude = ReadText(store, "LONGITUDE", port, "0.0", kMaxPositionText);
  record.comment = ReadText(store, "POSTEXT", port, "TQVtracker", kMaxPositionComment);
  const int minutes = store.GetProfileInt(kSettingsSection, KeyOf("POSEVERY", port), 30);
  record.viaPath = ReadText(store, "POSVIA", port, "", kMaxPositionViaPath);
  record.overlay = ReadText(store, "POSSYMBOL", port, "", kMaxOverlayText);
  record.symbolTable = store.GetProfileInt(kSettingsSection, KeyOf("POSICONTABLE", port), 0);
  record.symbol = store.GetProfileInt(kSettingsSection, KeyOf("POSICON", port), 12);
  record.phg = ParsePhg(store.GetProfileString(kSettingsSection, KeyOf("PHG", port), ""));
  record.phgEnabled = store.GetProfileInt(kSettingsSection, KeyOf("PHGENABLE", port), 0) != 0;
  record.period = PeriodSeconds(minutes);
  if (record.period != 0 && record.countdown == 0) record.countdown = kFirstPositionCountdown;
}

}  // namespace kelvarin
