#pragma once

#include "settings/SettingKey.h"

namespace kelvarin::keys {

// Every settings key the program reads or writes, typed from the key table
// (settings/SettingsKeyRows.h). The numbers a key is called with are those
// of its pattern, in order: kAlias(port, i) is ALIAS<port>-<i>,
// kCrossCall(i, port) is XPATHS_CALL<i>-<port>.

inline constexpr TextKey<0> kComputerName{"ComputerName"};
inline constexpr IntKey<0> kEnginePort{"Port"};
inline constexpr BoolKey<1> kEnableDigi{"ENABLEDIGI%n"};
inline constexpr IntKey<1> kMaxHops{"MAXHOPS%n"};
inline constexpr TextKey<1> kMyCall{"MYCALL%n"};
inline constexpr IntKey<1> kDupeTime{"DUPETIME%n"};
inline constexpr IntKey<1> kAliasCount{"ALIAS%n"};
inline constexpr TextKey<2> kAlias{"ALIAS%n-%i"};
inline constexpr BoolKey<1> kRelay{"RELAY%n"};
inline constexpr BoolKey<1> kRelaySub{"RELAYSUB%n"};
inline constexpr BoolKey<1> kWide{"WIDE%n"};
inline constexpr BoolKey<1> kWideSub{"WIDESUB%n"};
inline constexpr BoolKey<1> kTrace{"TRACE%n"};
inline constexpr BoolKey<1> kTraceSub{"TRACESUB%n"};
inline constexpr BoolKey<1> kTraceN{"TRACEN%n"};
inline constexpr BoolKey<1> kWideN{"WIDEN%n"};
inline constexpr IntKey<1> kWideNLimit{"WIDENLIMIT%n"};
inline constexpr BoolKey<1> kWideNAsTraceN{"WIDENASTRACEN%n"};
inline constexpr BoolKey<1> kDirectOnly{"DIRECTONLY%n"};
inline constexpr IntKey<1> kPreempt{"PREEMPT%n"};
inline constexpr IntKey<1> kRateLimit{"RATELIMIT%n"};
inline constexpr IntKey<1> kSourceRateLimit{"SRCRATELIMIT%n"};
inline constexpr BoolKey<1> kUiOnly{"UIONLY%n"};
inline constexpr IntKey<1> kCrossCount{"XPATHS_COUNT%n"};
inline constexpr TextKey<2> kCrossCall{"XPATHS_CALL%i-%n"};
inline constexpr BinaryKey<2> kCrossPorts{"XPATHS_RP%i-%n"};
inline constexpr IntKey<1> kRf2iMode{"RF2I-%n"};
inline constexpr BoolKey<0> kI2rfFixed{"I2RF_FIXED"};
inline constexpr BoolKey<0> kI2rfVehicle{"I2RF_VEHICLE"};
inline constexpr BoolKey<0> kI2rfWeather{"I2RF_WEATHER"};
inline constexpr BoolKey<0> kI2rfDigi{"I2RF_DIGI"};
inline constexpr BoolKey<0> kI2rfIp{"I2RF_IP"};
inline constexpr BoolKey<0> kI2rfObject{"I2RF_OBJECT"};
inline constexpr BoolKey<0> kI2rfMsg{"I2RF_MSG"};
inline constexpr BoolKey<0> kI2rfDx{"I2RF_DX"};
inline constexpr TextKey<0> kI2rfViaPath{"I2RF_VIAPATH"};
inline constexpr IntKey<0> kI2rfFilterCount{"I2RF_FILTER"};
inline constexpr TextKey<1> kI2rfFilter{"I2RF_FILTER-%i"};
inline constexpr IntKey<0> kI2rfPortCount{"I2RF_RPCOUNT"};
inline constexpr BoolKey<1> kI2rfPort{"I2RF_RP_%n"};
inline constexpr BoolKey<0> kIgateRules{"IGATERULES"};
inline constexpr IntKey<0> kIgateHeardMinutes{"IGHEARDMIN"};
inline constexpr TextKey<0> kIgateTxLimit{"IGTXLIMIT"};
inline constexpr TextKey<0> kIgateFilter{"IGFILTER"};
inline constexpr TextKey<0> kAprsServer{"APRSERVER"};
inline constexpr TextKey<0> kAprsLogin{"APRSRVLOGIN"};
inline constexpr TextKey<0> kAprsPassword{"APRSRVPASSWORD"};
inline constexpr BoolKey<0> kAprsConnectAtStartup{"APRSRVCONNECTSTARTUP"};
inline constexpr BoolKey<0> kAprsReconnect{"APRSRVRECONNECT"};
inline constexpr TextKey<0> kGlobalMyCall{"MYCALL"};
inline constexpr TextKey<1> kBeaconText{"BTEXT%n"};
inline constexpr IntKey<1> kBeaconMinutes{"BTIME%n"};
inline constexpr TextKey<1> kBeaconViaPath{"VIAPATH%n"};
inline constexpr TextKey<0> kToCall{"TOCALL"};
inline constexpr TextKey<1> kLatitude{"LATITUDE%n"};
inline constexpr TextKey<1> kLongitude{"LONGITUDE%n"};
inline constexpr TextKey<1> kLatitudeField{"LATITUDET%n"};
inline constexpr TextKey<1> kLongitudeField{"LONGITUDET%n"};
inline constexpr TextKey<1> kPosLatitude{"POSLATITUDE%n"};
inline constexpr TextKey<1> kPosLongitude{"POSLONGITUDE%n"};
inline constexpr TextKey<1> kPositionComment{"POSTEXT%n"};
inline constexpr IntKey<1> kPositionMinutes{"POSEVERY%n"};
inline constexpr TextKey<1> kPositionViaPath{"POSVIA%n"};
inline constexpr TextKey<1> kOverlay{"POSSYMBOL%n"};
inline constexpr IntKey<1> kSymbolTable{"POSICONTABLE%n"};
inline constexpr IntKey<1> kSymbol{"POSICON%n"};
inline constexpr TextKey<1> kPhg{"PHG%n"};
inline constexpr BoolKey<1> kPhgEnable{"PHGENABLE%n"};
inline constexpr IntKey<0> kMonitorBufferLines{"MONITORBUFFERLINES"};
inline constexpr IntKey<0> kMonitorHeadColor{"MONITORHEADCOLOR"};
inline constexpr IntKey<0> kMonitorMyColor{"MONITORMYCOLOR"};
inline constexpr IntKey<0> kMonitorTxColor{"MONITORTXCOLOR"};
inline constexpr BinaryKey<0> kMonitorTextFont{"MONITORTEXTFONT"};
inline constexpr IntKey<1> kUpperPaneSize{"PANESIZE1-%m"};
inline constexpr IntKey<1> kLowerPaneSize{"PANESIZE2-%m"};
inline constexpr IntKey<0> kHttpPort{"HTTPPORT"};
inline constexpr TextKey<0> kHttpBind{"HTTPBIND"};
inline constexpr IntKey<0> kHeardMax{"HEARDMAX"};
inline constexpr IntKey<0> kStatsEvery{"STATSEVERY"};
inline constexpr TextKey<0> kTrafficLog{"TRAFFICLOG"};

}  // namespace kelvarin::keys
