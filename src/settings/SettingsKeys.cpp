#include "settings/SettingsKeys.h"

#include <cctype>

#include "engine/PortList.h"

namespace kelvarin {

namespace {

using K = SettingsKind;
constexpr std::nullopt_t kNoDefault = std::nullopt;

constexpr std::string_view kEngine = "engine connection";
constexpr std::string_view kDigi = "port configuration";
constexpr std::string_view kCross = "cross-port digipeating";
constexpr std::string_view kRf2i = "RF to Internet gating";
constexpr std::string_view kI2rf = "Internet to RF gating";
constexpr std::string_view kServer = "APRS-IS server connection";
constexpr std::string_view kAprsIs = "APRS-IS client and monitors";
constexpr std::string_view kBeacon = "text beacons";
constexpr std::string_view kPosition = "position reports";
constexpr std::string_view kMonitor = "monitor windows";

// Cross-port selections hold one 32-bit value per engine port; the monitor
// font is one 60-byte font record.
constexpr std::size_t kPortSelectionValue = 4;
constexpr std::size_t kFontRecord = 60;

// The fields: pattern, owner, kind, default, longest text kept, binary
// record size, exactly one record, meaning.
constexpr SettingsKeyRow kRows[] = {
    {"ComputerName", kEngine, K::Text, "localhost", 255, 0, false,
     "host name or IPv4 address of the packet engine"},
    {"Port", kEngine, K::Int, "8000", 0, 0, false, "TCP port of the packet engine"},

    {"ENABLEDIGI%n", kDigi, K::Bool, "1", 0, 0, false,
     "the digipeater acts on frames heard on port n"},
    {"MAXHOPS%n", kDigi, K::Int, "3", 0, 0, false,
     "hop limit of a frame's whole path on port n (the Digi page offers 14 while the key is "
     "missing)"},
    {"MYCALL%n", kDigi, K::Text, "NOCALL", 19, 0, false,
     "the station's call on port n (CALL or CALL-SSID), also the source of its beacons"},
    {"DUPETIME%n", kDigi, K::Int, "20", 0, 0, false,
     "seconds a frame seen on port n is remembered to suppress its duplicates"},
    {"ALIAS%n", kDigi, K::Int, "0", 0, 0, false, "number of aliases of port n"},
    {"ALIAS%n-%i", kDigi, K::Text, "", 99, 0, false,
     "alias i of port n: a further call the digipeater answers to"},
    {"RELAY%n", kDigi, K::Bool, "1", 0, 0, false, "RELAY rule on port n"},
    {"RELAYSUB%n", kDigi, K::Bool, "1", 0, 0, false,
     "RELAY puts the station's call in place of the via on port n"},
    {"WIDE%n", kDigi, K::Bool, "0", 0, 0, false, "WIDE rule on port n"},
    {"WIDESUB%n", kDigi, K::Bool, "0", 0, 0, false,
     "WIDE puts the station's call in place of the via on port n"},
    {"TRACE%n", kDigi, K::Bool, "0", 0, 0, false, "TRACE rule on port n"},
    {"TRACESUB%n", kDigi, K::Bool, "0", 0, 0, false,
     "TRACE puts the station's call in place of the via on port n"},
    {"TRACEN%n", kDigi, K::Bool, "0", 0, 0, false, "TRACEn-N rule on port n"},
    {"WIDEN%n", kDigi, K::Bool, "0", 0, 0, false, "WIDEn-N rule on port n"},
    {"WIDENLIMIT%n", kDigi, K::Int, "2", 0, 0, false,
     "largest n and N accepted in a WIDEn-N via on port n"},
    {"WIDENASTRACEN%n", kDigi, K::Bool, "0", 0, 0, false,
     "WIDEn-N is handled the TRACEn-N way on port n (the station's call is inserted)"},

    {"XPATHS_COUNT%n", kCross, K::Int, "0", 0, 0, false, "number of cross-port entries of port n"},
    {"XPATHS_CALL%i-%n", kCross, K::Text, "", 11, 0, false,
     "the via call that selects cross-port entry i of port n"},
    {"XPATHS_RP%i-%n", kCross, K::Binary, kNoDefault, 0, kPortSelectionValue, false,
     "ports that cross-port entry i of port n sends to: one 32-bit little-endian value per "
     "engine port, the port's number when selected and -1 when not; missing selects none"},

    {"RF2I-%n", kRf2i, K::Int, "0", 0, 0, false,
     "frames of port n gated to APRS-IS: 0 none, 1 those digipeated on the port, 2 every frame "
     "heard"},

    {"I2RF_FIXED", kI2rf, K::Bool, "0", 0, 0, false, "gate fixed stations to RF"},
    {"I2RF_VEHICLE", kI2rf, K::Bool, "0", 0, 0, false, "gate mobile stations to RF"},
    {"I2RF_WEATHER", kI2rf, K::Bool, "0", 0, 0, false, "gate weather stations to RF"},
    {"I2RF_DIGI", kI2rf, K::Bool, "0", 0, 0, false, "gate digipeaters to RF"},
    {"I2RF_IP", kI2rf, K::Bool, "0", 0, 0, false,
     "gate stations with the TCP/IP symbol to RF (no page shows it)"},
    {"I2RF_OBJECT", kI2rf, K::Bool, "0", 0, 0, false, "gate objects and items to RF"},
    {"I2RF_MSG", kI2rf, K::Bool, "0", 0, 0, false, "gate messages to RF"},
    {"I2RF_DX", kI2rf, K::Bool, "0", 0, 0, false,
     "the \"DX Spots\" box; stored and shown, decides no packet"},
    {"I2RF_VIAPATH", kI2rf, K::Text, "WIDE2-2", 0, 0, false, "via path of the frames gated to RF"},
    {"I2RF_FILTER", kI2rf, K::Int, "0", 0, 0, false,
     "number of callsign prefixes gated to RF (none: nothing is gated)"},
    {"I2RF_FILTER-%i", kI2rf, K::Text, "", 0, 0, false,
     "callsign prefix i: packets from sources beginning with it may be gated to RF"},
    {"I2RF_RPCOUNT", kI2rf, K::Int, kNoDefault, 0, 0, false,
     "number of ports on the Internet to RF page when it was last confirmed; gating does not "
     "read it"},
    {"I2RF_RP_%n", kI2rf, K::Bool, "0", 0, 0, false, "gate Internet packets to RF on port n"},

    {"APRSERVER", kServer, K::Text, "", 0, 0, false,
     "APRS-IS server: host name or address, optionally :port (23 when none)"},
    {"APRSRVLOGIN", kServer, K::Text, "", 0, 0, false,
     "APRS-IS login call; when it or the password is empty, the global MYCALL is used"},
    {"APRSRVPASSWORD", kServer, K::Text, "", 0, 0, false,
     "APRS-IS password; when it or the login is empty, a built-in one is used"},
    {"APRSRVCONNECTSTARTUP", kServer, K::Bool, "0", 0, 0, false,
     "connect to the APRS-IS server when the program starts"},
    {"APRSRVRECONNECT", kServer, K::Bool, "0", 0, 0, false,
     "the \"Try to Reconnect\" box; stored and shown only (a lost server connection is always "
     "replaced)"},
    {"MYCALL", kAprsIs, K::Text, "NOCALL", 299, 0, false,
     "the station's own call for the APRS-IS login (see APRSRVLOGIN) and for the monitors' "
     "own-call colour; no page writes it"},

    {"BTEXT%n", kBeacon, K::Text, "Kelvarin", 499, 0, false, "text of port n's status beacon"},
    {"BTIME%n", kBeacon, K::Int, "30", 0, 0, false,
     "minutes between the beacons of port n; 0 sends none except on request"},
    {"VIAPATH%n", kBeacon, K::Text, "0", 999, 0, false,
     "via path of port n's beacon, calls separated by commas or blanks; empty or starting with 0 "
     "means none"},
    {"TOCALL", kBeacon, K::Text, "APTQV", 0, 0, false,
     "destination call of every beacon and position report"},

    {"LATITUDE%n", kPosition, K::Text, "0.0", 29, 0, false,
     "latitude sent in port n's position report, e.g. 4903.50N"},
    {"LONGITUDE%n", kPosition, K::Text, "0.0", 29, 0, false,
     "longitude sent in port n's position report, e.g. 07201.75W"},
    {"LATITUDET%n", kPosition, K::Text, "0.0", 0, 0, false,
     "latitude as the Station page of port n shows it; only that page reads it"},
    {"LONGITUDET%n", kPosition, K::Text, "0.0", 0, 0, false,
     "longitude as the Station page of port n shows it; only that page reads it"},
    {"POSLATITUDE%n", kPosition, K::Text, kNoDefault, 0, 0, false,
     "copy of LATITUDE<n> written by the Station page; nothing reads it"},
    {"POSLONGITUDE%n", kPosition, K::Text, kNoDefault, 0, 0, false,
     "copy of LONGITUDE<n> written by the Station page; nothing reads it"},
    {"POSTEXT%n", kPosition, K::Text, "TQVtracker", 299, 0, false,
     "comment after port n's position"},
    {"POSEVERY%n", kPosition, K::Int, "30", 0, 0, false,
     "minutes between port n's position reports; 0 sends none except on request (the Station "
     "page offers 0 while the key is missing)"},
    {"POSVIA%n", kPosition, K::Text, "", 499, 0, false,
     "via path of port n's position report; empty or starting with 0 means none"},
    {"POSSYMBOL%n", kPosition, K::Text, "", 3, 0, false,
     "overlay character (the first one is used) for a symbol of the alternate table"},
    {"POSICONTABLE%n", kPosition, K::Int, "0", 0, 0, false,
     "symbol table as a character code: 47 primary (/), 92 alternate (\\)"},
    {"POSICON%n", kPosition, K::Int, "12", 0, 0, false, "APRS symbol as a character code"},
    {"PHG%n", kPosition, K::Text, "", 0, 0, false,
     "PHG digits for power, height, gain and directivity (missing digits count as 0)"},
    {"PHGENABLE%n", kPosition, K::Bool, "0", 0, 0, false,
     "port n's position report carries the PHG code"},

    {"MONITORBUFFERLINES", kMonitor, K::Int, "1000", 0, 0, false,
     "lines a monitor pane keeps; no page edits it"},
    {"MONITORHEADCOLOR", kMonitor, K::Int, "16711680", 0, 0, false,
     "colour of header lines, 0x00BBGGRR (default 0xFF0000, blue)"},
    {"MONITORMYCOLOR", kMonitor, K::Int, "8421376", 0, 0, false,
     "colour of the station's own frames, 0x00BBGGRR (default 0x808000, teal)"},
    {"MONITORTXCOLOR", kMonitor, K::Int, "255", 0, 0, false,
     "colour of transmitted frames, 0x00BBGGRR (default 0x0000FF, red)"},
    {"MONITORTEXTFONT", kMonitor, K::Binary, kNoDefault, 0, kFontRecord, true,
     "monitor font as one 60-byte font record; missing gives a fixed-pitch font"},
    {"PANESIZE1-%m", kMonitor, K::Int, "100", 0, 0, false,
     "height in pixels of monitor m's upper pane, written when the window closes"},
    {"PANESIZE2-%m", kMonitor, K::Int, "100", 0, 0, false,
     "height in pixels of monitor m's lower pane, written when the window closes"},
};

// The largest number a placeholder takes: nine digits always fit an int.
constexpr std::size_t kMaxNumberDigits = 9;
// Monitors 0 and 1 come before the port monitors.
constexpr int kMaxMonitors = kMaxPorts + 2;

int PlaceholderLimit(char placeholder) {
  switch (placeholder) {
    case 'n':
      return kMaxPorts;
    case 'm':
      return kMaxMonitors;
    default:
      return -1;  // list positions: any number that fits
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

enum class MatchResult { No, Yes, OutOfRange };

// Walks the pattern and the key side by side; `sameCase` off compares the
// letters without case (for hints only).
MatchResult MatchPattern(std::string_view pattern, std::string_view key, bool sameCase,
                         std::vector<int>& numbers) {
  numbers.clear();
  bool inRange = true;
  std::size_t k = 0;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == '%' && p + 1 < pattern.size()) {
      const char placeholder = pattern[++p];
      std::size_t start = k;
      while (k < key.size() && IsDigit(key[k]) && k - start < kMaxNumberDigits) ++k;
      const std::size_t digits = k - start;
      if (digits == 0 || (digits > 1 && key[start] == '0')) return MatchResult::No;
      if (k < key.size() && IsDigit(key[k])) return MatchResult::No;  // too many digits
      int value = 0;
      for (std::size_t d = start; d < k; ++d) value = value * 10 + (key[d] - '0');
      const int limit = PlaceholderLimit(placeholder);
      if (limit >= 0 && value >= limit) inRange = false;
      numbers.push_back(value);
      continue;
    }
    if (k >= key.size()) return MatchResult::No;
    const char a = pattern[p];
    const char b = key[k];
    const bool same = sameCase ? a == b
                               : std::toupper(static_cast<unsigned char>(a)) ==
                                     std::toupper(static_cast<unsigned char>(b));
    if (!same) return MatchResult::No;
    ++k;
  }
  if (k != key.size()) return MatchResult::No;
  return inRange ? MatchResult::Yes : MatchResult::OutOfRange;
}

}  // namespace

std::span<const SettingsKeyRow> SettingsKeyTable() { return kRows; }

std::optional<SettingsKeyMatch> FindSettingsKey(std::string_view key) {
  std::vector<int> numbers;
  for (const SettingsKeyRow& row : kRows) {
    if (MatchPattern(row.pattern, key, true, numbers) == MatchResult::Yes) {
      return SettingsKeyMatch{&row, std::move(numbers)};
    }
  }
  return std::nullopt;
}

std::string UnknownKeyHint(std::string_view key) {
  std::vector<int> numbers;
  for (const SettingsKeyRow& row : kRows) {
    if (MatchPattern(row.pattern, key, true, numbers) == MatchResult::OutOfRange) {
      return "port numbers run from 0 to " + std::to_string(kMaxPorts - 1) +
             " and monitor numbers from 0 to " + std::to_string(kMaxMonitors - 1);
    }
  }
  for (const SettingsKeyRow& row : kRows) {
    if (MatchPattern(row.pattern, key, false, numbers) == MatchResult::Yes) {
      std::string known;
      std::size_t next = 0;
      for (std::size_t p = 0; p < row.pattern.size(); ++p) {
        if (row.pattern[p] == '%' && p + 1 < row.pattern.size()) {
          known += std::to_string(numbers[next++]);
          ++p;
        } else {
          known += row.pattern[p];
        }
      }
      return "key names are case-sensitive: did you mean " + known + "?";
    }
  }
  return {};
}

std::string DisplayPattern(std::string_view pattern) {
  std::string shown;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == '%' && p + 1 < pattern.size()) {
      shown += '<';
      shown += pattern[++p];
      shown += '>';
    } else {
      shown += pattern[p];
    }
  }
  return shown;
}

std::string DefaultForPeople(const SettingsKeyRow& row) {
  if (!row.defaultValue) return "none";
  if (row.kind == SettingsKind::Text) return "\"" + std::string(*row.defaultValue) + "\"";
  return std::string(*row.defaultValue);
}

std::string_view KindName(SettingsKind kind) {
  switch (kind) {
    case SettingsKind::Int:
      return "integer";
    case SettingsKind::Bool:
      return "boolean";
    case SettingsKind::Text:
      return "text";
    case SettingsKind::Binary:
      return "binary";
  }
  return "?";
}

}  // namespace kelvarin
