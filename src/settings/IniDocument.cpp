#include "settings/IniDocument.h"

namespace kelvarin {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

IniDocument IniDocument::Parse(std::string_view fileText) {
  IniDocument doc;
  std::string section;
  std::size_t start = 0;
  doc.endsWithLineEnd_ = fileText.empty() || fileText.back() == '\n';
  while (start < fileText.size()) {
    std::size_t end = fileText.find('\n', start);
    if (end == std::string_view::npos) end = fileText.size();
    Line line;
    line.text = std::string(fileText.substr(start, end - start));
    start = end + 1;

    std::string_view body = line.text;
    if (doc.lines_.empty() && body.starts_with(kUtf8Mark)) body.remove_prefix(kUtf8Mark.size());
    body = Trim(body);
    if (body.starts_with('[')) {
      const std::size_t close = body.find(']');
      if (close != std::string_view::npos) {
        section = std::string(Trim(body.substr(1, close - 1)));
        line.isHeader = true;
      }
    } else if (!body.empty() && body.front() != ';' && body.front() != '#') {
      const std::size_t equals = body.find('=');
      if (equals != std::string_view::npos && equals > 0) {
        line.isKey = true;
        line.key = std::string(Trim(body.substr(0, equals)));
        line.value = std::string(Trim(body.substr(equals + 1)));
      }
    }
    line.section = section;
    doc.lines_.push_back(std::move(line));
  }
  return doc;
}

std::optional<std::size_t> IniDocument::FindKey(std::string_view section,
                                                std::string_view key) const {
  for (std::size_t i = lines_.size(); i-- > 0;) {
    const Line& line = lines_[i];
    if (line.isKey && line.section == section && line.key == key) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
  if (auto i = FindKey(section, key)) return lines_[*i].value;
  return std::nullopt;
}

void IniDocument::SetValue(std::string_view section, std::string_view key,
                           std::string_view rawValue) {
  endsWithLineEnd_ = true;
  Line line;
  line.text = std::string(key) + '=' + std::string(rawValue);
  line.section = std::string(section);
  line.key = std::string(key);
  line.value = std::string(rawValue);
  line.isKey = true;
  if (auto i = FindKey(section, key)) {
    lines_[*i] = std::move(line);
    return;
  }
  // A new key goes after the last key (or the header) of its section, so a
  // comment heading the next section stays with that section; a missing
  // section is added at the end, after a blank line.
  std::optional<std::size_t> lastOfSection;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].section == section && (lines_[i].isKey || lines_[i].isHeader)) lastOfSection = i;
  }
  if (lastOfSection) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*lastOfSection + 1),
                  std::move(line));
    return;
  }
  if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Line{});
  Line header;
  header.text = '[' + std::string(section) + ']';
  header.section = std::string(section);
  header.isHeader = true;
  lines_.push_back(std::move(header));
  lines_.push_back(std::move(line));
}

bool IniDocument::HasSection(std::string_view section) const {
  for (const Line& line : lines_) {
    if (line.isHeader && line.section == section) return true;
  }
  return false;
}

std::vector<IniEntry> IniDocument::Entries() const {
  std::vector<IniEntry> entries;
  for (const Line& line : lines_) {
    if (line.isKey) entries.push_back({line.section, line.key, line.value});
  }
  return entries;
}

std::string IniDocument::Text() const {
  std::string text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    text += lines_[i].text;
    if (i + 1 < lines_.size() || endsWithLineEnd_) text += '\n';
  }
  return text;
}

}  // namespace kelvarin
