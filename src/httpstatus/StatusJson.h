#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "httpstatus/StatusSnapshot.h"

namespace kelvarin {

// The whole snapshot as one JSON object: links, ports with their counters,
// station-wide counters, heard lists (most recent first), recent traffic and
// events, the status server's own figures.
std::string StatusJson(const StatusSnapshot& snapshot);

// Decisions as a JSON array, oldest first, for the live page.
std::string TrafficJson(std::span<const StatusTraffic> traffic);

// How many heard stations a request asks for: `?limit=N`. Nothing or an
// empty value gives `fallback`; anything but a decimal number is refused.
std::optional<std::size_t> ParseHeardLimit(std::string_view value, std::size_t fallback);

// One Server-Sent Events message. `data` must be one line (JSON is).
std::string FormatSseEvent(std::string_view event, std::string_view data,
                           std::optional<std::uint64_t> id = std::nullopt);

}  // namespace kelvarin
