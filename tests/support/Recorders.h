#pragma once

// Small test doubles for the core interfaces: they record what the logic
// hands to the world so tests can compare it with exact expectations.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/EngineSender.h"
#include "base/MonitorSink.h"
#include "engine/UnitReceiver.h"

namespace kelvarin::test {

class RecordingSender : public EngineSender {
 public:
  void SendUnit(std::span<const std::uint8_t> unit) override {
    units.emplace_back(unit.begin(), unit.end());
  }
  std::vector<std::vector<std::uint8_t>> units;
};

struct ShownText {
  int monitor;
  MonitorPane pane;
  std::string text;
  char kind;
};

class RecordingMonitor : public MonitorSink {
 public:
  void ShowMonitorText(int monitor, MonitorPane pane, std::string_view text, char kind) override {
    shown.push_back({monitor, pane, std::string(text), kind});
  }
  std::vector<ShownText> shown;
};

class FixedClock : public Clock {
 public:
  TimeOfDay LocalTime() const override { return local; }
  TimeOfDay UtcTime() const override { return utc; }
  // The wall clock runs from `epochMs`; tests move it on with Advance.
  WallTime Now() const override { return {epochMs, local}; }
  void Advance(std::int64_t ms) { epochMs += ms; }
  TimeOfDay local{12, 34, 56};
  TimeOfDay utc{10, 34, 56};
  std::int64_t epochMs = 1'700'000'000'000;
};

// A unit as UnitReceiver handed it out, copied (its data is only valid during
// the call), together with the zero byte that must follow the data.
struct ReceivedUnit {
  UnitHeader header;
  std::vector<std::uint8_t> data;
  std::uint8_t byteAfterData;
};

class RecordingUnitHandler : public UnitHandler {
 public:
  void OnUnit(const EngineUnit& unit) override {
    units.push_back({unit.header, std::vector<std::uint8_t>(unit.data.begin(), unit.data.end()),
                     unit.data.data()[unit.data.size()]});
  }
  std::vector<ReceivedUnit> units;
};

}  // namespace kelvarin::test
