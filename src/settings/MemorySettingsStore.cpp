#include "settings/MemorySettingsStore.h"

#include <charconv>

namespace kelvarin {

int ParseStoredInt(std::string_view text, int def) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return def;
  return value;
}

std::string MemorySettingsStore::Name(std::string_view section, std::string_view key) {
  std::string name(section);
  name += '/';
  name += key;
  return name;
}

int MemorySettingsStore::GetProfileInt(std::string_view section, std::string_view key,
                                       int def) const {
  auto it = texts_.find(Name(section, key));
  return it == texts_.end() ? def : ParseStoredInt(it->second, def);
}

std::string MemorySettingsStore::GetProfileString(std::string_view section, std::string_view key,
                                                  std::string_view def) const {
  auto it = texts_.find(Name(section, key));
  return it == texts_.end() ? std::string(def) : it->second;
}

std::optional<std::vector<std::uint8_t>> MemorySettingsStore::GetProfileBinary(
    std::string_view section, std::string_view key) const {
  auto it = binaries_.find(Name(section, key));
  if (it == binaries_.end()) return std::nullopt;
  return it->second;
}

bool MemorySettingsStore::WriteProfileInt(std::string_view section, std::string_view key,
                                          int value) {
  texts_[Name(section, key)] = std::to_string(value);
  return true;
}

bool MemorySettingsStore::WriteProfileString(std::string_view section, std::string_view key,
                                             std::string_view value) {
  texts_[Name(section, key)] = std::string(value);
  return true;
}

bool MemorySettingsStore::WriteProfileBinary(std::string_view section, std::string_view key,
                                             std::span<const std::uint8_t> bytes) {
  binaries_[Name(section, key)] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  return true;
}

}  // namespace kelvarin
