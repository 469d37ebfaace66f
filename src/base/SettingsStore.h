#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

// Every setting lives in this one section of the store.
inline constexpr std::string_view kSettingsSection = "SETTINGS";

// The program's one way to read and write its settings. Readers pass their
// own default; nothing is ever written back just because it was read.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The stored integer, or `def` when the value is missing or is not an integer.
  virtual int GetProfileInt(std::string_view section, std::string_view key, int def) const = 0;
  // The stored text, or `def` when the value is missing.
  virtual std::string GetProfileString(std::string_view section, std::string_view key,
                                       std::string_view def) const = 0;
  // The stored bytes, or nothing when the value is absent.
  virtual std::optional<std::vector<std::uint8_t>> GetProfileBinary(std::string_view section,
                                                                    std::string_view key) const = 0;

  // Each write is on disk (where the store has one) when it returns; false
  // when it could not be written, and then nothing changed.
  virtual bool WriteProfileInt(std::string_view section, std::string_view key, int value) = 0;
  virtual bool WriteProfileString(std::string_view section, std::string_view key,
                                  std::string_view value) = 0;
  virtual bool WriteProfileBinary(std::string_view section, std::string_view key,
                                  std::span<const std::uint8_t> bytes) = 0;

  // Takes the stored values afresh (a store on a file reads it again). When
  // what it finds cannot be used, the values in force stay and the answer
  // says why, in words for the operator.
  virtual std::optional<std::string> Reload() { return std::nullopt; }
};

}  // namespace kelvarin
