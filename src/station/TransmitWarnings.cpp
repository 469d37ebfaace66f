#include "station/TransmitWarnings.h"

#include "beacon/BeaconSend.h"
#include "packet/CallCheck.h"
#include "packet/Callsign.h"
#include "settings/Keys.h"

namespace kelvarin {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string CallWarning(const PortRecord& port, const std::string& page) {
  const std::string key = keys::kMyCall(port.portIndex).name();
  std::string why;
  if (port.myCall.empty()) {
    why = "no station call is set (" + key + " is empty)";
  } else if (IsValidAx25Call(port.myCall)) {
    why = "no station call is set (" + key + " is " + Quoted(port.myCall) + ")";
  } else {
    why = key + " " + Quoted(port.myCall) +
          " is not a valid AX.25 call (1 to 6 capital letters or digits, optional -SSID 0 to 15)";
  }
  return page +
         " transmits nothing (no digipeat, beacon, position report or Internet to RF): " + why +
         ". Set your call on the " + page + "::Digi page (DigiCall) or with --set " + key +
         "=<your call>.";
}

std::string AliasWarning(const PortRecord& port, const std::string& page, std::size_t i,
                         const std::string& alias) {
  return page + " does not repeat under alias " + Quoted(alias) + " (" +
         keys::kAlias(port.portIndex, static_cast<int>(i)).name() +
         "): it is not a valid AX.25 call other than NOCALL.";
}

std::string PositionWarning(const PortRecord& port, const std::string& page) {
  const std::string lat = keys::kLatitude(port.portIndex).name();
  const std::string lon = keys::kLongitude(port.portIndex).name();
  return page + " sends no position report: no position is set (" + lat + " and " + lon +
         " are absent or zero). Set it on the " + page + "::Station page or with --set " + lat +
         "=4903.50N --set " + lon + "=07201.75W (your own position).";
}

}  // namespace

std::vector<std::string> TransmitWarnings(std::span<const PortRecord> ports) {
  std::vector<std::string> lines;
  for (const PortRecord& port : ports) {
    const std::string page = "Port" + std::to_string(port.portIndex + 1);
    if (!IsTransmitCall(port.myCall)) lines.push_back(CallWarning(port, page));
    for (std::size_t i = 0; i < port.aliases.size(); ++i) {
      const std::string& alias = port.aliases[i];
      // An empty entry is an unused row of the page, not an alias.
      if (!alias.empty() && !IsTransmitCall(alias)) {
        lines.push_back(AliasWarning(port, page, i, alias));
      }
    }
    if (!HasPosition(port.position)) lines.push_back(PositionWarning(port, page));
  }
  return lines;
}

}  // namespace kelvarin
