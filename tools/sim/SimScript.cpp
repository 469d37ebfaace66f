#include "sim/SimScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kelvarin::sim {
namespace {

// Splits off the next blank-separated word of `rest`.
std::string_view NextWord(std::string_view& rest) {
  const std::size_t start = rest.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  const std::size_t end = std::min(rest.find_first_of(" \t"), rest.size());
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

bool ReadNumber(std::string_view word, double& value) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size() && value >= 0;
}

bool ReadPort(std::string_view word, int& value) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size() && value >= 0;
}

std::optional<ScriptEntry> ParseEntry(std::string_view line, std::string& why) {
  std::string_view rest = line;
  const std::string_view verb = NextWord(rest);
  ScriptEntry entry;
  double time = 0;
  if (!ReadNumber(NextWord(rest), time)) {
    why = "expected a time in seconds after '" + std::string(verb) + "'";
    return std::nullopt;
  }
  if (verb == "at") {
    entry.firstAt = time;
  } else if (verb == "every") {
    if (time <= 0) {
      why = "the period must be above 0";
      return std::nullopt;
    }
    entry.period = time;
    entry.firstAt = time;
  } else {
    why = "expected 'at' or 'every'";
    return std::nullopt;
  }
  std::string_view word = NextWord(rest);
  if (word == "from" && entry.period > 0) {
    if (!ReadNumber(NextWord(rest), entry.firstAt)) {
      why = "expected a time in seconds after 'from'";
      return std::nullopt;
    }
    word = NextWord(rest);
  }
  if (word != "port" || !ReadPort(NextWord(rest), entry.port)) {
    why = "expected 'port N'";
    return std::nullopt;
  }
  const std::size_t start = rest.find_first_not_of(" \t");
  std::optional<Tnc2Frame> frame =
      ParseTnc2(start == std::string_view::npos ? std::string_view() : rest.substr(start), &why);
  if (!frame) return std::nullopt;
  entry.frame = std::move(*frame);
  return entry;
}

}  // namespace

std::optional<std::vector<ScriptEntry>> ParseScript(std::string_view text, std::string* error) {
  std::vector<ScriptEntry> entries;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    std::string why;
    std::optional<ScriptEntry> entry = ParseEntry(line.substr(first), why);
    if (!entry) {
      if (error != nullptr) *error = "line " + std::to_string(lineNumber) + ": " + why;
      return std::nullopt;
    }
    entry->lineNumber = lineNumber;
    entries.push_back(std::move(*entry));
  }
  return entries;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptEntry> entries) : entries_(std::move(entries)) {
  for (const ScriptEntry& entry : entries_) nextAt_.push_back(entry.firstAt);
}

std::vector<DueFrame> ScriptPlayer::Advance(double nowSeconds) {
  struct Pending {
    double at;
    std::size_t entry;
  };
  std::vector<Pending> pending;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (nextAt_[i] < 0 || nextAt_[i] > nowSeconds) continue;
    pending.push_back({nextAt_[i], i});
    const double period = entries_[i].period;
    if (period <= 0) {
      nextAt_[i] = -1;
      continue;
    }
    const double missed = std::floor((nowSeconds - nextAt_[i]) / period);
    nextAt_[i] += (missed + 1) * period;
  }
  std::stable_sort(pending.begin(), pending.end(),
                   [](const Pending& a, const Pending& b) { return a.at < b.at; });
  std::vector<DueFrame> due;
  due.reserve(pending.size());
  for (const Pending& p : pending)
    due.push_back({entries_[p.entry].port, &entries_[p.entry].frame});
  return due;
}

bool ScriptPlayer::finished() const {
  return std::all_of(nextAt_.begin(), nextAt_.end(), [](double at) { return at < 0; });
}

}  // namespace kelvarin::sim
