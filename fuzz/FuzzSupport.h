#pragma once

// What the fuzz targets share: a check that stops the run with a message,
// the input's settings block, and doubles for the world that check what the
// logic hands out instead of recording it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "base/EngineSender.h"
#include "base/MonitorSink.h"
#include "base/ServerSender.h"
#include "engine/EngineUnit.h"
#include "monitor/MonitorText.h"
#include "settings/MemorySettingsStore.h"

namespace kelvarin::fuzz {

// A broken promise of the code under test is a finding like a crash.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}
#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::kelvarin::fuzz::Fail(#condition, __FILE__, __LINE__))

inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Inputs that carry settings begin with them, one per line, ended by an
// empty line (or the end of the input):
//   KEY=text    written as a text (integers are read from their text)
//   KEY:bytes   written as a binary value, the bytes as they stand
// Lines of neither form are skipped. Returns what follows the block.
inline std::span<const std::uint8_t> ReadSettingsBlock(std::span<const std::uint8_t> input,
                                                       SettingsStore& store) {
  std::string_view text = AsText(input);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) break;
    const std::size_t mark = line.find_first_of("=:");
    if (mark == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, mark);
    const std::string_view value = line.substr(mark + 1);
    if (line[mark] == '=') {
      store.WriteProfileString(kSettingsSection, key, value);
    } else {
      store.WriteProfileBinary(kSettingsSection, key, AsBytes(value));
    }
  }
  return input.subspan(std::min(pos, input.size()));
}

// Every unit handed to the engine must be one the engine can read: a whole
// header announcing exactly the data that follows, within the unit size,
// and calls that end within their fields.
class CheckingSender : public EngineSender {
 public:
  void SendUnit(std::span<const std::uint8_t> unit) override {
    FUZZ_CHECK(unit.size() >= kUnitHeaderSize);
    FUZZ_CHECK(unit.size() <= kMaxUnitSize);
    const UnitHeader header = DecodeUnitHeader(unit.first<kUnitHeaderSize>());
    FUZZ_CHECK(header.dataLength == unit.size() - kUnitHeaderSize);
    FUZZ_CHECK(header.callFrom.size() <= kMaxUnitCallLength);
    FUZZ_CHECK(header.callTo.size() <= kMaxUnitCallLength);
    ++units;
  }
  std::size_t units = 0;
};

// Shows every text the way a monitor pane would take it apart, so the
// monitor's own handling of the text is exercised too.
class CheckingMonitor : public MonitorSink {
 public:
  void ShowMonitorText(int monitor, MonitorPane, std::string_view text, char kind) override {
    FUZZ_CHECK(monitor >= 0);
    for (const MonitorPiece& piece : MonitorPiecesOf(text, kind, "MYCALL")) {
      FUZZ_CHECK(!piece.text.empty() && piece.text.back() == '\n');
    }
    ++shown;
  }
  std::size_t shown = 0;
};

// A server line is one line: whatever came from RF or the Internet may not
// end it early or start another.
class CheckingServer : public ServerSender {
 public:
  bool connected() const override { return true; }
  bool SendLine(std::string_view line) override {
    FUZZ_CHECK(!line.empty() && line.back() == '\r');
    FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == line.size() - 1);
    ++lines;
    return true;
  }
  std::size_t lines = 0;
};

}  // namespace kelvarin::fuzz
