#include "gateway/ServerList.h"

#include <fstream>

namespace kelvarin {

namespace {

void KeepEntry(std::vector<std::string>& entries, std::string& line) {
  if (!line.empty() && line.front() != ';') entries.push_back(line);
  line.clear();
}

}  // namespace

std::vector<std::string> ReadServerList(std::istream& in) {
  std::vector<std::string> entries;
  std::string line;
  std::istreambuf_iterator<char> it(in), end;
  for (; it != end; ++it) {
    char c = *it;
    if (c == '\r') continue;
    if (c == '\n') {
      KeepEntry(entries, line);
      continue;
    }
    line += c;
    if (line.size() >= kMaxServerListLine) KeepEntry(entries, line);
  }
  KeepEntry(entries, line);
  return entries;
}

void WriteServerListEntry(std::ostream& out, std::string_view entry) {
  out.write(entry.data(), static_cast<std::streamsize>(entry.size()));
  out.write("\r\n", 2);
}

std::optional<std::vector<std::string>> LoadServerListFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return ReadServerList(in);
}

std::vector<std::string> ServerListEntries(const std::filesystem::path& path) {
  if (auto entries = LoadServerListFile(path)) return std::move(*entries);
  return {std::string(kDefaultServerEntry)};
}

bool ServerListAppend(std::string_view entry, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return false;
  WriteServerListEntry(out, entry);
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace kelvarin
