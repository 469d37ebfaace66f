#pragma once

// Scripted stations. A script is a text file, one entry a line:
//
//   # comment
//   at 2 port 0 N0CALL-9>APRS,WIDE2-2:>hello
//   every 10 port 1 N0CALL-7>APRS,WIDE1-1:!4903.50N/07201.75W-
//   every 30 from 5 port 0 N0CALL-5>APRS:>status
//
// Times are seconds (decimals allowed) since the script started. "at T" sends
// once at T; "every P" sends at P, 2P, ... or, with "from S", at S, S+P, ...
// Everything after "port N " is the frame as TNC2 text.
//
// ScriptPlayer knows no clock of its own: Advance(now) returns what is due, so
// the engine drives it from a timer and tests drive it with plain numbers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/Tnc2Frame.h"

namespace kelvarin::sim {

struct ScriptEntry {
  double firstAt = 0;  // seconds
  double period = 0;   // 0: once
  int port = 0;
  Tnc2Frame frame;
  int lineNumber = 0;
};

// Nothing and `error` ("line 3: ...") when a line does not read.
std::optional<std::vector<ScriptEntry>> ParseScript(std::string_view text,
                                                    std::string* error = nullptr);

struct DueFrame {
  int port = 0;
  const Tnc2Frame* frame = nullptr;  // owned by the player
};

class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptEntry> entries);

  // Everything due up to `nowSeconds`, in time order. An entry that fell
  // several periods behind (the process was stopped) is sent once, not in a
  // burst, and goes on at its next period after `nowSeconds`.
  std::vector<DueFrame> Advance(double nowSeconds);
  bool finished() const;

 private:
  std::vector<ScriptEntry> entries_;
  std::vector<double> nextAt_;  // per entry; negative when done
};

}  // namespace kelvarin::sim
