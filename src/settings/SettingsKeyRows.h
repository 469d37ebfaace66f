#pragma once

// The one table of every settings key: SettingsKeyTable(), the typed keys of
// settings/Keys.h, `--get`/`--set`, `--help-settings` and the manual page all
// come from these rows. It sits in a header so that a typed key finds its row
// while compiling, and a key missing here does not compile.

#include <climits>

#include "engine/PortList.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsLimits.h"

namespace kelvarin {

namespace key_table {

using K = SettingsKind;
using V = ValueRule;
inline constexpr std::nullopt_t kNoDefault = std::nullopt;

inline constexpr std::string_view kEngine = "engine connection";
inline constexpr std::string_view kDigi = "port configuration";
inline constexpr std::string_view kCross = "cross-port digipeating";
inline constexpr std::string_view kRf2i = "RF to Internet gating";
inline constexpr std::string_view kI2rf = "Internet to RF gating";
inline constexpr std::string_view kServer = "APRS-IS server connection";
inline constexpr std::string_view kAprsIs = "APRS-IS client and monitors";
inline constexpr std::string_view kBeacon = "text beacons";
inline constexpr std::string_view kPosition = "position reports";
inline constexpr std::string_view kMonitor = "monitor windows";
inline constexpr std::string_view kHttp = "HTTP status server";
inline constexpr std::string_view kView = "station statistics and logs";

// Cross-port selections hold one 32-bit value per engine port; the monitor
// font is one 60-byte font record.
inline constexpr std::size_t kPortSelectionValue = 4;
inline constexpr std::size_t kFontRecord = 60;

// Seconds, minutes, hops, pixels, lines: nothing below zero means anything.
inline constexpr IntRange kNonNegative{0, INT_MAX};
// Symbols and tables are stored as the code of one character.
inline constexpr IntRange kCharacterCode{0, 255};
// Colours are 0x00BBGGRR: the top byte is always zero.
inline constexpr IntRange kColorRef{0, 0xFFFFFF};

// The fields: pattern, owner, kind, default, longest text kept, binary
// record size, exactly one record, meaning, the rule a value follows and, for integers, their
// range.
inline constexpr SettingsKeyRow kSettingsKeyRows[] = {
    {"ComputerName", kEngine, K::Text, "localhost", kMaxComputerNameLength, 0, false,
     "host name or IPv4 address of the packet engine"},
    {"Port",
     kEngine,
     K::Int,
     "8000",
     0,
     0,
     false,
     "TCP port of the packet engine",
     V::Any,
     {1, 65535}},

    {"ENABLEDIGI%n", kDigi, K::Bool, "1", 0, 0, false,
     "the digipeater acts on frames heard on port n"},
    {"MAXHOPS%n", kDigi, K::Int, "3", 0, 0, false,
     "hop limit of a frame's whole path on port n (the Digi page offers 14 while the key is "
     "missing)",
     V::Any, kNonNegative},
    {"MYCALL%n", kDigi, K::Text, "NOCALL", kMaxMyCallLength, 0, false,
     "the station's call on port n (CALL or CALL-SSID), also the source of its beacons", V::Call},
    {"DUPETIME%n", kDigi, K::Int, "20", 0, 0, false,
     "seconds a frame seen on port n is remembered to suppress its duplicates", V::Any,
     kNonNegative},
    {"ALIAS%n",
     kDigi,
     K::Int,
     "0",
     0,
     0,
     false,
     "number of aliases of port n",
     V::Any,
     {0, kMaxAliases}},
    {"ALIAS%n-%i", kDigi, K::Text, "", kMaxAliasLength, 0, false,
     "alias i of port n: a further call the digipeater answers to", V::Call},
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
     "largest n and N accepted in a WIDEn-N via on port n", V::Any, kNonNegative},
    {"WIDENASTRACEN%n", kDigi, K::Bool, "0", 0, 0, false,
     "WIDEn-N is handled the TRACEn-N way on port n (the station's call is inserted)"},
    {"DIRECTONLY%n", kDigi, K::Bool, "0", 0, 0, false,
     "port n repeats its call, its aliases and WIDE1-1 only for frames heard directly from "
     "their source (no via used yet)"},
    {"PREEMPT%n", kDigi, K::Int, "0", 0, 0, false,
     "a later via naming port n's call or an alias is taken at once: 0 off, 1 drop every via "
     "before it, 2 mark the unused ones used, 3 trace (remove the unused ones, keep the used)",
     V::Any, {kPreemptOff, kPreemptTrace}},
    {"RATELIMIT%n", kDigi, K::Int, "0", 0, 0, false,
     "most frames port n digipeats in a minute; 0 no limit", V::Any, {0, kMaxRateLimit}},
    {"SRCRATELIMIT%n", kDigi, K::Int, "0", 0, 0, false,
     "most frames of one source call port n digipeats in a minute; 0 no limit", V::Any,
     {0, kMaxRateLimit}},
    {"UIONLY%n", kDigi, K::Bool, "0", 0, 0, false,
     "port n applies RELAY, WIDE, TRACE, WIDEn-N, TRACEn-N and cross-port vias only to APRS "
     "frames (UI, PID F0); others only for its call or an alias"},

    {"XPATHS_COUNT%n",
     kCross,
     K::Int,
     "0",
     0,
     0,
     false,
     "number of cross-port entries of port n",
     V::Any,
     {0, kMaxCrossPortEntries}},
    {"XPATHS_CALL%i-%n", kCross, K::Text, "", kMaxCrossCallLength, 0, false,
     "the via call that selects cross-port entry i of port n"},
    {"XPATHS_RP%i-%n", kCross, K::Binary, kNoDefault, 0, kPortSelectionValue, false,
     "ports that cross-port entry i of port n sends to: one 32-bit little-endian value per "
     "engine port, the port's number when selected and -1 when not; missing selects none"},

    {"RF2I-%n",
     kRf2i,
     K::Int,
     "0",
     0,
     0,
     false,
     "frames of port n gated to APRS-IS: 0 none, 1 those digipeated on the port, 2 every frame "
     "heard",
     V::Any,
     {kRf2iNothing, kRf2iEverything}},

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
    {"I2RF_FILTER",
     kI2rf,
     K::Int,
     "0",
     0,
     0,
     false,
     "number of callsign prefixes gated to RF (none: nothing is gated)",
     V::Any,
     {0, kMaxI2rfFilterEntries}},
    {"I2RF_FILTER-%i", kI2rf, K::Text, "", 0, 0, false,
     "callsign prefix i: packets from sources beginning with it may be gated to RF"},
    {"I2RF_RPCOUNT",
     kI2rf,
     K::Int,
     kNoDefault,
     0,
     0,
     false,
     "number of ports on the Internet to RF page when it was last confirmed; gating does not "
     "read it",
     V::Any,
     {0, kMaxPorts}},
    {"I2RF_RP_%n", kI2rf, K::Bool, "0", 0, 0, false, "gate Internet packets to RF on port n"},
    {"IGATERULES", kI2rf, K::Bool, "0", 0, 0, false,
     "follow the APRS-IS IGate rules in both directions (q construct and path kept, NOGATE, "
     "RFONLY, TCPIP and query frames not gated, messages to RF only for stations heard on RF, "
     "courtesy position, rate limit, verified login); 0 keeps the plain gateway"},
    {"IGHEARDMIN", kI2rf, K::Int, "60", 0, 0, false,
     "with IGATERULES: minutes a station counts as heard on RF for messages gated to it",
     V::Any, {1, INT_MAX}},
    {"IGTXLIMIT", kI2rf, K::Text, "6,20", 31, 0, false,
     "with IGATERULES: frames gated to RF per port per minute and per 5 minutes (messages and "
     "courtesy positions up to three times as many)"},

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
    {"IGFILTER", kServer, K::Text, "", 499, 0, false,
     "with IGATERULES: APRS-IS server filter sent at login and as #filter when it changes"},
    {"MYCALL", kAprsIs, K::Text, "NOCALL", kMonitorOwnCallLimit, 0, false,
     "the station's own call for the APRS-IS login (see APRSRVLOGIN) and for the monitors' "
     "own-call colour; no page writes it",
     V::Call},

    {"BTEXT%n", kBeacon, K::Text, "Kelvarin", kMaxBeaconText, 0, false,
     "text of port n's status beacon"},
    {"BTIME%n", kBeacon, K::Int, "30", 0, 0, false,
     "minutes between the beacons of port n; 0 sends none except on request", V::Any, kNonNegative},
    {"VIAPATH%n", kBeacon, K::Text, "0", kMaxBeaconViaPath, 0, false,
     "via path of port n's beacon, calls separated by commas or blanks; empty or starting with 0 "
     "means none"},
    {"TOCALL", kBeacon, K::Text, "APTQV", 0, 0, false,
     "destination call of every beacon and position report", V::Call},

    {"LATITUDE%n", kPosition, K::Text, "0.0", kMaxPositionText, 0, false,
     "latitude sent in port n's position report, e.g. 4903.50N", V::Latitude},
    {"LONGITUDE%n", kPosition, K::Text, "0.0", kMaxPositionText, 0, false,
     "longitude sent in port n's position report, e.g. 07201.75W", V::Longitude},
    {"LATITUDET%n", kPosition, K::Text, "0.0", 0, 0, false,
     "latitude as the Station page of port n shows it; only that page reads it", V::LatitudeField},
    {"LONGITUDET%n", kPosition, K::Text, "0.0", 0, 0, false,
     "longitude as the Station page of port n shows it; only that page reads it",
     V::LongitudeField},
    {"POSLATITUDE%n", kPosition, K::Text, kNoDefault, 0, 0, false,
     "copy of LATITUDE<n> written by the Station page; nothing reads it", V::Latitude},
    {"POSLONGITUDE%n", kPosition, K::Text, kNoDefault, 0, 0, false,
     "copy of LONGITUDE<n> written by the Station page; nothing reads it", V::Longitude},
    {"POSTEXT%n", kPosition, K::Text, "TQVtracker", kMaxPositionComment, 0, false,
     "comment after port n's position"},
    {"POSEVERY%n", kPosition, K::Int, "30", 0, 0, false,
     "minutes between port n's position reports; 0 sends none except on request (the Station "
     "page offers 0 while the key is missing)",
     V::Any, kNonNegative},
    {"POSVIA%n", kPosition, K::Text, "", kMaxPositionViaPath, 0, false,
     "via path of port n's position report; empty or starting with 0 means none"},
    {"POSSYMBOL%n", kPosition, K::Text, "", kMaxOverlayText, 0, false,
     "overlay character (the first one is used) for a symbol of the alternate table"},
    {"POSICONTABLE%n", kPosition, K::Int, "0", 0, 0, false,
     "symbol table as a character code: 47 primary (/), 92 alternate (\\)", V::Any, kCharacterCode},
    {"POSICON%n", kPosition, K::Int, "12", 0, 0, false, "APRS symbol as a character code", V::Any,
     kCharacterCode},
    {"PHG%n", kPosition, K::Text, "", 0, 0, false,
     "PHG digits for power, height, gain and directivity (missing digits count as 0)"},
    {"PHGENABLE%n", kPosition, K::Bool, "0", 0, 0, false,
     "port n's position report carries the PHG code"},

    {"MONITORBUFFERLINES", kMonitor, K::Int, "1000", 0, 0, false,
     "lines a monitor pane keeps; no page edits it", V::Any, kNonNegative},
    {"MONITORHEADCOLOR", kMonitor, K::Int, "16711680", 0, 0, false,
     "colour of header lines, 0x00BBGGRR (default 0xFF0000, blue)", V::Any, kColorRef},
    {"MONITORMYCOLOR", kMonitor, K::Int, "8421376", 0, 0, false,
     "colour of the station's own frames, 0x00BBGGRR (default 0x808000, teal)", V::Any, kColorRef},
    {"MONITORTXCOLOR", kMonitor, K::Int, "255", 0, 0, false,
     "colour of transmitted frames, 0x00BBGGRR (default 0x0000FF, red)", V::Any, kColorRef},
    {"MONITORTEXTFONT", kMonitor, K::Binary, kNoDefault, 0, kFontRecord, true,
     "monitor font as one 60-byte font record; missing gives a fixed-pitch font"},
    {"PANESIZE1-%m", kMonitor, K::Int, "100", 0, 0, false,
     "height in pixels of monitor m's upper pane, written when the window closes", V::Any,
     kNonNegative},
    {"PANESIZE2-%m", kMonitor, K::Int, "100", 0, 0, false,
     "height in pixels of monitor m's lower pane, written when the window closes", V::Any,
     kNonNegative},

    {"HTTPPORT", kHttp, K::Int, "0", 0, 0, false,
     "TCP port of the read-only status page, /status.json, /events and /metrics; 0 keeps the "
     "server off",
     V::Any, {0, 65535}},
    {"HTTPBIND", kHttp, K::Text, "127.0.0.1", 255, 0, false,
     "IP address the status server listens on; any other than a loopback address shows the "
     "station's traffic to whoever can reach it"},
    {"HEARDMAX",
     kView,
     K::Int,
     "10000",
     0,
     0,
     false,
     "most stations each heard list keeps (one per port, one for APRS-IS); the least recently "
     "heard make room",
     V::Any,
     {1, 1000000}},
    {"STATSEVERY", kView, K::Int, "60", 0, 0, false,
     "minutes between the headless station's one-line counter summaries; 0 for none", V::Any,
     kNonNegative},
    {"TRAFFICLOG", kView, K::Text, "", 0, 0, false,
     "file that gets a line for every frame heard, sent or dropped and every APRS-IS line; "
     "empty for none"},
};

}  // namespace key_table

using key_table::kSettingsKeyRows;

}  // namespace kelvarin
