// The settings file as a hand editor may leave it: the file is parsed, every
// key is read as the store reads it (integer, text and bytes), and the
// value forms hold: a text or bytes written back read the same, and a value
// set in the document is found again after the document is written out and
// parsed anew.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "settings/IniDocument.h"
#include "settings/IniText.h"
#include "settings/MemorySettingsStore.h"

namespace kelvarin::fuzz {
namespace {

// Keys the program reads, for files that name them in [SETTINGS].
constexpr std::string_view kKnownKeys[] = {"MYCALL0",     "ALIAS0",       "XPATHS_RP0-0",
                                           "I2RF_FILTER", "I2RF_VIAPATH", "APRSERVER"};

// Reads `raw` the three ways the store does and checks the value forms.
void ReadValue(std::string_view raw) {
  const std::string text = IniValueToText(raw);
  (void)ParseStoredInt(text, 0);
  FUZZ_CHECK(IniValueToText(IniValueFromText(text)) == text);

  if (const std::optional<std::vector<std::uint8_t>> bytes = IniValueToBytes(raw)) {
    const std::optional<std::vector<std::uint8_t>> again =
        IniValueToBytes(IniValueFromBytes(*bytes));
    FUZZ_CHECK(again && *again == *bytes);
  }
}

}  // namespace
}  // namespace kelvarin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvarin;
  using namespace kelvarin::fuzz;
  const std::string_view fileText(reinterpret_cast<const char*>(data), size);
  IniDocument document = IniDocument::Parse(fileText);
  // A file written back without changes is the file as it was.
  FUZZ_CHECK(document.Text() == fileText);

  const std::vector<IniEntry> entries = document.Entries();
  for (const IniEntry& entry : entries) {
    ReadValue(entry.value);
    (void)UnescapeIniKey(entry.key);
    // The last line naming a key is the one read.
    FUZZ_CHECK(document.Value(entry.section, entry.key).has_value());
  }
  for (std::string_view key : kKnownKeys) {
    if (auto raw = document.Value(kSettingsSection, key)) ReadValue(*raw);
  }

  // Store every value read so far under a key of its own, as the program
  // writes its settings, and read them all back from the rewritten file.
  std::vector<std::pair<std::string, std::string>> written;
  for (std::size_t i = 0; i < entries.size() && i < 16; ++i) {
    const std::string key = "FUZZ" + std::to_string(i);
    const std::string raw = IniValueFromText(IniValueToText(entries[i].value));
    document.SetValue(kSettingsSection, key, raw);
    written.emplace_back(key, raw);
  }
  const IniDocument reread = IniDocument::Parse(document.Text());
  for (const auto& [key, raw] : written) {
    const std::optional<std::string> value = reread.Value(kSettingsSection, key);
    FUZZ_CHECK(value && *value == raw);
  }
  return 0;
}
