#include "station/VerdictLine.h"

namespace kelvarin {

namespace {

void AppendDigits(std::string& out, int value, int width) {
  char digits[8];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits, static_cast<std::size_t>(width));
}

}  // namespace

void AppendClockTime(std::string& out, const TimeOfDay& time) {
  AppendDigits(out, time.hour, 2);
  out += ':';
  AppendDigits(out, time.minute, 2);
  out += ':';
  AppendDigits(out, time.second, 2);
  out += '.';
  AppendDigits(out, time.millisecond, 3);
}

std::string FormatVerdictLine(const Verdict& verdict) {
  std::string line;
  line.reserve(32 + verdict.text.size());
  AppendClockTime(line, verdict.time.local);
  line += '\t';
  line += verdict.where;
  line += ' ';
  line += verdict.verdict;
  line += ' ';
  line += verdict.reason;
  line += ' ';
  line += verdict.text;
  line += '\n';
  return line;
}

std::string FormatEventLine(const StationEvent& event) {
  std::string line;
  AppendClockTime(line, event.time.local);
  line += "\tevent ";
  line += event.name;
  line += ' ';
  line += event.text;
  line += '\n';
  return line;
}

}  // namespace kelvarin
