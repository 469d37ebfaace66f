#pragma once

#include <string_view>

namespace kelvarin {

// The name of one outcome of a decision: a stable snake_case reason that
// scripts, counters and logs use, and a short label for people. Each
// subsystem keeps one table of these, indexed by its outcome enum.
struct OutcomeName {
  std::string_view name;
  std::string_view label;
};

}  // namespace kelvarin
