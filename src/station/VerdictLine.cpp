#include "station/VerdictLine.h"

namespace kelvarin {

void AppendZeroPadded(std::string& out, int value, int width) {
  char digits[12];
  int n = 0;
  unsigned rest = value < 0 ? 0u : static_cast<unsigned>(value);
  do {
    digits[n++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0 && n < 11);
  for (int pad = n; pad < width; ++pad) out += '0';
  while (n > 0) out += digits[--n];
}

void AppendClockTime(std::string& out, const TimeOfDay& time) {
  AppendZeroPadded(out, time.hour, 2);
  out += ':';
  AppendZeroPadded(out, time.minute, 2);
  out += ':';
  AppendZeroPadded(out, time.second, 2);
  out += '.';
  AppendZeroPadded(out, time.millisecond, 3);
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
