#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "base/SettingsStore.h"

namespace kelvarin {

// Exit codes of `--set` and `--get`.
inline constexpr int kSettingsCommandOk = 0;
inline constexpr int kSettingsWriteFailed = 1;
inline constexpr int kSettingsRefused = 2;  // unknown key, bad value or bad KEY=VALUE

// `--set KEY=VALUE ...`: checks every assignment against the key table
// first and writes nothing when any is refused, so a typo never leaves the
// file half changed. Then writes each value in its kind (integers and
// booleans as integers, texts as texts, binary values from hex) and names
// each key written on `out`. `fileName` is only used in messages.
int SetSettings(SettingsStore& store, std::span<const std::string> assignments,
                std::string_view fileName, std::ostream& out, std::ostream& err);

// Before `--set` writes `path`: the directory that holds it must exist, so
// a mistyped path is refused (kSettingsRefused) instead of growing a new
// directory tree. With `createDirs` the missing directories are made
// (kSettingsWriteFailed when that fails).
int PrepareSettingsDirectory(const std::string& path, bool createDirs, std::ostream& err);

// `--get KEY ...`: for each key prints `KEY=VALUE` on a line of its own,
// then comment lines ("# ...") that say whether the value is the default
// (the key is not in the file) or what the program makes of a stored value
// it cannot use, and the key's meaning, kind, default and owner. Unknown
// keys are refused with kSettingsRefused; the known ones are still printed.
int GetSettings(const SettingsStore& store, std::span<const std::string> keys, std::ostream& out,
                std::ostream& err);

// `--help-settings`: every key of the table with its kind, default and
// meaning, grouped by owner.
void ListSettingsKeys(std::ostream& out);

}  // namespace kelvarin
