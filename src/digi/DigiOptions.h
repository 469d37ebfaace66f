#pragma once

#include <cstdint>
#include <string_view>

#include "packet/FrameRecord.h"
#include "settings/SettingsLimits.h"

namespace kelvarin {

class SettingsStore;

// What a port does with a frame whose path names this station further on
// than its first unused via (the station call or an alias heard before the
// digipeaters that were asked first).
enum class PreemptMode : std::uint8_t {
  Off = 0,    // wait for our turn, as the rules always did
  Drop = 1,   // every via before ours is removed
  Mark = 2,   // the unused vias before ours are marked used
  Trace = 3,  // the unused vias before ours are removed, the used ones stay
};
inline constexpr int kPreemptModeCount = kPreemptTrace + 1;

// Per-port digipeater options beyond the classic rule switches. Every one is
// off by default, and a port with all of them off behaves exactly as before
// they existed.
struct DigiOptions {
  // The station call, its aliases and WIDE1-1 are repeated only for frames
  // heard directly from their source (no via marked used): a fill-in
  // digipeater that leaves the rest to the wide-area ones.
  bool directOnly = false;
  PreemptMode preempt = PreemptMode::Off;
  // Digipeated frames per minute on this port, and per source call on this
  // port; 0 is no limit.
  int rateLimit = 0;
  int sourceRateLimit = 0;
  // The RELAY, WIDE, TRACE, WIDEn-N and TRACEn-N rules (and cross-port vias)
  // are kept to APRS frames (UI, PID F0); anything else is repeated only for
  // the station call or an alias at its first unused via.
  bool uiOnly = false;
};

// Why an option stopped a frame that the rules would otherwise have looked
// at. The names are the stable reason texts of the digipeater's outcomes.
enum class DigiDrop : std::uint8_t {
  None,
  NotDirect,    // the via asks for a direct hearing and a via is already used
  RateLimited,  // the port or the source has used up its frames this minute
  NotAprs,      // not an APRS frame, and not addressed to us by name
};

std::string_view DigiDropName(DigiDrop drop);

// Reads DIRECTONLYn, PREEMPTn, RATELIMITn, SRCRATELIMITn and UIONLYn. A
// rate limit outside its range reads as the nearest one it has; a preempt
// mode the program does not know reads as off.
DigiOptions LoadDigiOptions(const SettingsStore& store, int port);

// A UI frame (control 0x03, or 0x13 with the poll bit) carrying PID 0xF0.
bool IsAprsFrame(const FrameRecord& frame);

}  // namespace kelvarin
