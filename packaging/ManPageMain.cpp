// Build-time generator of the manual page: fills the settings-key section of
// kelvarin.1.in from the program's own key table, so the page cannot list a
// key the program does not know nor miss one it does.
//
//   kelvarin-manpage TEMPLATE OUTPUT VERSION

#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "settings/SettingsKeys.h"

namespace {

// Text safe for roff: a backslash is \e, a minus sign is \- (a plain "-"
// renders as a hyphen that a copied key or value would not match), and a
// line may not begin with a control character.
std::string Roff(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

void WriteKeys(std::ostream& out) {
  std::string_view owner;
  for (const kelvarin::SettingsKeyRow& row : kelvarin::SettingsKeyTable()) {
    if (row.owner != owner) {
      owner = row.owner;
      std::string title(owner);
      title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
      out << ".SS " << Roff(title) << "\n";
    }
    out << ".TP\n.B " << Roff(kelvarin::DisplayPattern(row.pattern)) << "\n";
    out << Roff(kelvarin::DescribeValues(row)) << ".\n";
    std::string meaning(row.meaning);
    meaning[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(meaning[0])));
    out << ".br\n" << Roff(meaning) << ".\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: kelvarin-manpage TEMPLATE OUTPUT VERSION\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "kelvarin-manpage: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream page;
  std::string line;
  while (std::getline(in, line)) {
    if (line == "@SETTINGS_KEYS@") {
      WriteKeys(page);
      continue;
    }
    for (std::size_t at; (at = line.find("@VERSION@")) != std::string::npos;) {
      line.replace(at, 9, argv[3]);
    }
    page << line << "\n";
  }
  std::ofstream out(argv[2], std::ios::trunc);
  out << page.str();
  out.close();
  if (!out) {
    std::cerr << "kelvarin-manpage: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
