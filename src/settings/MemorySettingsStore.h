#pragma once

#include <map>
#include <string>

#include "base/SettingsStore.h"

namespace kelvarin {

// A settings store held in memory: for tests, and for runs that must not
// touch any file. Integers are kept as decimal text, as the file store keeps
// them, so a text written under an integer key reads back as its default.
class MemorySettingsStore : public SettingsStore {
 public:
  int GetProfileInt(std::string_view section, std::string_view key, int def) const override;
  std::string GetProfileString(std::string_view section, std::string_view key,
                               std::string_view def) const override;
  std::optional<std::vector<std::uint8_t>> GetProfileBinary(std::string_view section,
                                                            std::string_view key) const override;
  bool WriteProfileInt(std::string_view section, std::string_view key, int value) override;
  bool WriteProfileString(std::string_view section, std::string_view key,
                          std::string_view value) override;
  bool WriteProfileBinary(std::string_view section, std::string_view key,
                          std::span<const std::uint8_t> bytes) override;

  // Number of values held, for tests that check nothing was written.
  std::size_t size() const { return texts_.size() + binaries_.size(); }

 private:
  static std::string Name(std::string_view section, std::string_view key);
  std::map<std::string, std::string> texts_;
  std::map<std::string, std::vector<std::uint8_t>> binaries_;
};

// Reads a stored integer the way every store does: optional blanks and sign,
// decimal digits, nothing else; anything else (or overflow) gives `def`.
int ParseStoredInt(std::string_view text, int def);

}  // namespace kelvarin
