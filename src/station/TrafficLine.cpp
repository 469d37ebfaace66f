#include "station/TrafficLine.h"

#include <string_view>

#include "engine/EngineUnit.h"
#include "station/Tnc2Text.h"
#include "station/VerdictLine.h"

namespace kelvarin {

namespace {

void AppendStamp(std::string& out, const LocalDate& date, const TimeOfDay& time) {
  AppendZeroPadded(out, date.year, 4);
  out += '-';
  AppendZeroPadded(out, date.month, 2);
  out += '-';
  AppendZeroPadded(out, date.day, 2);
  out += ' ';
  AppendClockTime(out, time);
}

void AppendField(std::string& out, std::string_view field) {
  out += ' ';
  if (field.empty()) {
    out += '-';
  } else {
    out += field;
  }
}

// A call field of a unit: up to the first zero byte.
std::string_view CallField(std::span<const std::uint8_t> field) {
  std::string_view text(reinterpret_cast<const char*>(field.data()), field.size());
  return text.substr(0, text.find('\0'));
}

}  // namespace

std::string FormatTrafficLine(const LocalDate& date, const Verdict& verdict) {
  std::string line;
  line.reserve(48 + verdict.text.size());
  AppendStamp(line, date, verdict.time.local);
  AppendField(line, verdict.where);
  AppendField(line, verdict.verdict);
  AppendField(line, verdict.reason);
  line += ' ';
  line += verdict.text;
  line += '\n';
  return line;
}

std::string FormatTrafficEventLine(const LocalDate& date, const StationEvent& event) {
  // Event texts are ours, but some carry what a server said: escaped like
  // the traffic, so that a line stays one line.
  std::string text;
  AppendEscaped(text, event.text);
  return FormatTrafficLine(date, Verdict{event.time, "Station", "event", event.name, text});
}

bool AppendSentUnitTnc2(std::string& out, std::span<const std::uint8_t> unit, FrameRecord& scratch,
                        int& port) {
  if (unit.size() < kUnitHeaderSize) return false;
  const UnitHeader header = DecodeUnitHeader(unit.first<kUnitHeaderSize>());
  std::span<const std::uint8_t> data = unit.subspan(kUnitHeaderSize);
  if (data.size() > header.dataLength) data = data.first(header.dataLength);
  port = header.port;
  switch (static_cast<UnitKind>(header.kind)) {
    case UnitKind::RawFrame:
      InitFrameRecord(scratch);
      if (!DecodeFrame(scratch, data)) return false;
      AppendFrameTnc2(out, scratch);
      return true;
    case UnitKind::Unproto:
    case UnitKind::UnprotoVia: {
      AppendEscaped(out, header.callFrom);
      out += '>';
      AppendEscaped(out, header.callTo);
      if (static_cast<UnitKind>(header.kind) == UnitKind::UnprotoVia && !data.empty()) {
        const std::size_t count = data[0];
        const std::size_t block = 1 + kUnitCallField * count;
        if (block > data.size()) return false;
        for (std::size_t i = 0; i < count; ++i) {
          out += ',';
          AppendEscaped(out, CallField(data.subspan(1 + kUnitCallField * i, kUnitCallField)));
        }
        data = data.subspan(block);
      }
      out += ':';
      AppendEscaped(out, data);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kelvarin
