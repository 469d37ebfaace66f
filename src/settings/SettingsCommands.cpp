#include "settings/SettingsCommands.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "settings/MemorySettingsStore.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsValue.h"

namespace kelvarin {

namespace {

void ReportUnknownKey(std::string_view key, std::ostream& err) {
  err << "kelvarin: unknown settings key \"" << key << "\"";
  if (std::string hint = UnknownKeyHint(key); !hint.empty()) err << " (" << hint << ")";
  err << "; `kelvarin --help-settings` lists every key\n";
}

struct Assignment {
  std::string key;
  const SettingsKeyRow* row;
  SettingsValue value;
};

// The text stored under a key, telling a missing key from any stored text:
// no stored value can equal both probes.
std::optional<std::string> StoredText(const SettingsStore& store, std::string_view key) {
  constexpr std::string_view kProbeA = "\x01";
  constexpr std::string_view kProbeB = "\x02";
  std::string a = store.GetProfileString(kSettingsSection, key, kProbeA);
  if (a != kProbeA) return a;
  std::string b = store.GetProfileString(kSettingsSection, key, kProbeB);
  if (b != kProbeB) return b;
  return std::nullopt;
}

void DescribeRow(const SettingsKeyRow& row, std::ostream& out) {
  out << "# " << DisplayPattern(row.pattern) << ": " << row.meaning << "\n";
  out << "# " << DescribeValues(row) << "; owner: " << row.owner << "\n";
}

void PrintOne(const SettingsStore& store, std::string_view key, const SettingsKeyRow& row,
              std::ostream& out) {
  if (row.kind == SettingsKind::Binary) {
    auto bytes = store.GetProfileBinary(kSettingsSection, key);
    out << key << "=" << (bytes ? BytesToHex(*bytes) : "") << "\n";
    if (!bytes) out << "# not in the settings file\n";
  } else if (auto stored = StoredText(store, key)) {
    out << key << "=" << *stored << "\n";
    const bool numeric = row.kind == SettingsKind::Int || row.kind == SettingsKind::Bool;
    if (numeric && row.defaultValue && ParseStoredInt(*stored, 0) != ParseStoredInt(*stored, 1)) {
      out << "# not an integer: the program uses the default " << *row.defaultValue << "\n";
    }
  } else {
    out << key << "=" << row.defaultValue.value_or("") << "\n";
    out << (row.defaultValue ? "# default: not in the settings file\n"
                             : "# not in the settings file\n");
  }
  DescribeRow(row, out);
}

}  // namespace

int SetSettings(SettingsStore& store, std::span<const std::string> assignments,
                std::string_view fileName, std::ostream& out, std::ostream& err) {
  std::vector<Assignment> checked;
  bool refused = false;
  for (const std::string& text : assignments) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
      err << "kelvarin: --set takes KEY=VALUE, not \"" << text << "\"\n";
      refused = true;
      continue;
    }
    Assignment assignment{text.substr(0, equals), nullptr, {}};
    auto match = FindSettingsKey(assignment.key);
    if (!match) {
      ReportUnknownKey(assignment.key, err);
      refused = true;
      continue;
    }
    assignment.row = match->row;
    if (auto error = ParseSettingsValue(*match->row, std::string_view(text).substr(equals + 1),
                                        assignment.value)) {
      err << "kelvarin: " << assignment.key << ": " << *error << "\n";
      refused = true;
      continue;
    }
    checked.push_back(std::move(assignment));
  }
  if (refused) {
    err << "kelvarin: nothing was written to " << fileName << "\n";
    return kSettingsRefused;
  }

  for (const Assignment& a : checked) {
    bool written = false;
    switch (a.row->kind) {
      case SettingsKind::Int:
      case SettingsKind::Bool:
        written = store.WriteProfileInt(kSettingsSection, a.key, a.value.number);
        break;
      case SettingsKind::Text:
        written = store.WriteProfileString(kSettingsSection, a.key, a.value.text);
        break;
      case SettingsKind::Binary:
        written = store.WriteProfileBinary(kSettingsSection, a.key, a.value.bytes);
        break;
    }
    if (!written) {
      err << "kelvarin: could not write " << a.key << " to " << fileName << "\n";
      return kSettingsWriteFailed;
    }
    out << "kelvarin: wrote " << a.key << " to " << fileName << "\n";
  }
  return kSettingsCommandOk;
}

int PrepareSettingsDirectory(const std::string& path, bool createDirs, std::ostream& err) {
  namespace fs = std::filesystem;
  const fs::path directory = fs::absolute(fs::path(path)).parent_path();
  std::error_code error;
  if (fs::is_directory(directory, error)) return kSettingsCommandOk;
  if (fs::exists(directory, error)) {
    err << "kelvarin: " << directory.string() << " is not a directory; nothing was written to "
        << path << "\n";
    return kSettingsRefused;
  }
  if (!createDirs) {
    err << "kelvarin: the directory " << directory.string()
        << " does not exist; nothing was written to " << path << " (--create-dirs makes it)\n";
    return kSettingsRefused;
  }
  if (!fs::create_directories(directory, error) && !fs::is_directory(directory)) {
    err << "kelvarin: could not make the directory " << directory.string() << ": "
        << error.message() << "\n";
    return kSettingsWriteFailed;
  }
  return kSettingsCommandOk;
}

int GetSettings(const SettingsStore& store, std::span<const std::string> keys, std::ostream& out,
                std::ostream& err) {
  int result = kSettingsCommandOk;
  for (const std::string& key : keys) {
    auto match = FindSettingsKey(key);
    if (!match) {
      ReportUnknownKey(key, err);
      result = kSettingsRefused;
      continue;
    }
    PrintOne(store, key, *match->row, out);
  }
  return result;
}

void ListSettingsKeys(std::ostream& out) {
  out << "Settings keys (section [SETTINGS]); <n> is a port's 0-based engine port number,\n"
         "<i> a 0-based list position, <m> a monitor number (0 All, 1 GateWay, 2 + port).\n";
  std::string_view owner;
  for (const SettingsKeyRow& row : SettingsKeyTable()) {
    if (row.owner != owner) {
      owner = row.owner;
      out << "\n" << owner << ":\n";
    }
    out << "  " << DisplayPattern(row.pattern) << " (" << DescribeValues(row) << ")\n    "
        << row.meaning << "\n";
  }
}

}  // namespace kelvarin
