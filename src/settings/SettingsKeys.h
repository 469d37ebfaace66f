#pragma once

#include <climits>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

// How a key's value is kept in the settings store. Booleans are integers
// written as 0 or 1 and read as true when nonzero.
enum class SettingsKind { Int, Bool, Text, Binary };

// What a value must look like beyond its kind, checked by `--set` and the
// property pages before anything is stored.
enum class ValueRule {
  Any,
  Call,            // an AX.25 call as it goes on the air: N0CALL, N0CALL-15
  Latitude,        // report form 4903.50N (or 0.0: no position)
  Longitude,       // report form 07201.75W (or 0.0: no position)
  LatitudeField,   // the Station page's field: N 49, degree sign, 03.50'
  LongitudeField,  // the Station page's field: W 072, degree sign, 01.75'
};

// The integers an integer key accepts, both ends included.
struct IntRange {
  int min = INT_MIN;
  int max = INT_MAX;
};

// One row of the table of every settings key the program reads or writes.
// The property pages, `--get`/`--set` and the manual page all describe keys
// from this one table, so a key documented anywhere is a key some part of the
// program really uses, with the default that part really applies.
struct SettingsKeyRow {
  // The key name with placeholders for its numbers: %n a radio port's
  // 0-based engine port number, %i a 0-based list position, %m a monitor
  // number (0 "All", 1 "GateWay", 2 + port number for each port).
  std::string_view pattern;
  // The part of the program that reads the key and decides what it means.
  std::string_view owner;
  SettingsKind kind;
  // The value used when the key is missing, in the form the store holds
  // (integers in decimal). Without one, a missing key means what `meaning`
  // says.
  std::optional<std::string_view> defaultValue;
  // Longest text the reader keeps (it cuts longer ones); 0 for no limit.
  std::size_t maxLength;
  // Binary values: each value is a whole number of records of this size,
  // and exactly one record when `binaryOneRecord` is set.
  std::size_t binaryRecord;
  bool binaryOneRecord;
  // One line for an operator: what the key changes.
  std::string_view meaning;
  ValueRule rule = ValueRule::Any;
  // Integer keys: the values `--set` and the pages accept. Loaders hold the
  // list counts to it; other stored values are used as they are.
  IntRange range{};
};

// Every key, grouped by owner in the order the settings are met when the
// program runs.
std::span<const SettingsKeyRow> SettingsKeyTable();

// A concrete key matched to its row, with the numbers it carries in the
// order of the pattern's placeholders (XPATHS_CALL2-0 gives {2, 0}).
struct SettingsKeyMatch {
  const SettingsKeyRow* row = nullptr;
  std::vector<int> numbers;
};

// The row of a concrete key such as MYCALL0, ALIAS0-3 or PANESIZE1-3. Names
// are compared exactly, letter case included, as the store does. Numbers are
// decimal without leading zeros (the program never forms MYCALL00), and port
// and monitor numbers must lie within the ports an engine can report.
std::optional<SettingsKeyMatch> FindSettingsKey(std::string_view key);

// Why a key is unknown, when something close to it is known: a difference
// in letter case or a number out of range. Empty when nothing is close.
std::string UnknownKeyHint(std::string_view key);

// The pattern as shown to people: "ALIAS<n>-<i>".
std::string DisplayPattern(std::string_view pattern);

// The default as shown to people: texts quoted ("NOCALL", ""), numbers as
// they are, "none" for a key without one.
std::string DefaultForPeople(const SettingsKeyRow& row);

// What the rule asks for, for people: "an AX.25 call (...)"; empty for Any.
std::string_view RuleForPeople(ValueRule rule);

// The kind of a key's values and every limit on them, then its default, as
// `--get`, `--help-settings` and the manual page show it: "integer from 0 to
// 1000, default 0", "text, at most 19 characters, an AX.25 call: ...,
// default \"NOCALL\"".
std::string DescribeValues(const SettingsKeyRow& row);

// "integer", "boolean", "text", "binary".
std::string_view KindName(SettingsKind kind);

}  // namespace kelvarin
