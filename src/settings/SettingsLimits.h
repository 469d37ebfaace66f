#pragma once

#include <cstddef>

namespace kelvarin {

// The fixed limits of the stored settings, each written here once: the key
// table gives them to its keys, the loaders cut or hold values to them
// through those keys, and `--set` and the pages refuse values beyond them.

// Longest texts the program keeps; longer stored texts are cut on load.
inline constexpr std::size_t kMaxMyCallLength = 19;
inline constexpr std::size_t kMaxAliasLength = 99;
inline constexpr std::size_t kMaxCrossCallLength = 11;
inline constexpr std::size_t kMaxComputerNameLength = 255;
inline constexpr std::size_t kMaxBeaconText = 499;
inline constexpr std::size_t kMaxBeaconViaPath = 999;
inline constexpr std::size_t kMaxPositionText = 29;
inline constexpr std::size_t kMaxPositionComment = 299;
inline constexpr std::size_t kMaxPositionViaPath = 499;
inline constexpr std::size_t kMaxOverlayText = 3;
// The own call a monitor compares headers with.
inline constexpr std::size_t kMonitorOwnCallLimit = 299;

// A hand-edited list count beyond these is read as this many entries, so a
// stray number cannot make a load read the store for ever.
inline constexpr int kMaxAliases = 1000;
inline constexpr int kMaxCrossPortEntries = 1000;
inline constexpr int kMaxI2rfFilterEntries = 1000;

// Preempt modes of a port (PREEMPTn): off, drop, mark, trace.
inline constexpr int kPreemptOff = 0;
inline constexpr int kPreemptTrace = 3;
// The largest rate limit a port takes (RATELIMITn, SRCRATELIMITn, frames a
// minute): far beyond what a 1200 baud channel carries, and small enough
// that the token arithmetic cannot overflow.
inline constexpr int kMaxRateLimit = 100000;

// RF to Internet modes of a port (RF2I-n): nothing, frames digipeated on the
// port, every frame heard.
inline constexpr int kRf2iNothing = 0;
inline constexpr int kRf2iDigipeated = 1;
inline constexpr int kRf2iEverything = 2;

}  // namespace kelvarin
