#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

// One `key=value` line of an INI file, names and value as they stand in the
// file (blanks around them removed, escapes not resolved).
struct IniEntry {
  std::string section;
  std::string key;
  std::string value;
};

// The settings file as lines. Changing a value rewrites only that value's
// line (or adds one to its section), so comments, the order of keys and
// sections the program does not know (the window layout) stay as they were.
class IniDocument {
 public:
  static IniDocument Parse(std::string_view fileText);

  // The raw value of `key` in `section`; the last one wins when the file
  // names a key twice, as it does for QSettings.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  void SetValue(std::string_view section, std::string_view key, std::string_view rawValue);

  // Whether the file has a header line for `section`.
  bool HasSection(std::string_view section) const;

  // Every key line in file order.
  std::vector<IniEntry> Entries() const;

  std::string Text() const;

 private:
  struct Line {
    std::string text;     // as in the file, without its line end
    std::string section;  // the section the line is in
    std::string key;      // empty unless a key line
    std::string value;
    bool isKey = false;
    bool isHeader = false;
  };
  std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const;

  std::vector<Line> lines_;
  bool endsWithLineEnd_ = true;
};

}  // namespace kelvarin
