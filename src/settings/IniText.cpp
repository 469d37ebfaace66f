#include "settings/IniText.h"

#include <array>

#include "base/Utf8.h"

namespace kelvarin {

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr std::string_view kByteArrayOpen = "@ByteArray(";
constexpr std::string_view kHexDigits = "0123456789abcdef";

// The one-letter escapes shared by reader and writer.
struct LetterEscape {
  char letter;
  char32_t character;
};
constexpr std::array<LetterEscape, 7> kLetterEscapes{{{'a', U'\a'},
                                                      {'b', U'\b'},
                                                      {'f', U'\f'},
                                                      {'n', U'\n'},
                                                      {'r', U'\r'},
                                                      {'t', U'\t'},
                                                      {'v', U'\v'}}};

bool IsHexDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

void AppendHex(std::string& out, char32_t c) {
  std::string digits;
  do {
    digits.insert(digits.begin(), kHexDigits[c % 16]);
    c /= 16;
  } while (c != 0);
  out += digits;
}

bool StartsWith(std::u32string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (s[i] != static_cast<unsigned char>(prefix[i])) return false;
  }
  return true;
}

}  // namespace

std::u32string UnescapeIniValue(std::string_view raw) {
  // Only a value quoted as a whole is taken as quoted: a hand-written text
  // with quotes inside it keeps them.
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
    raw = raw.substr(1, raw.size() - 2);
  }
  const bool utf8 = IsValidUtf8(raw);
  std::u32string out;
  out.reserve(raw.size());
  std::size_t pos = 0;
  while (pos < raw.size()) {
    const char c = raw[pos];
    if (c != '\\' || pos + 1 == raw.size()) {
      if (utf8) {
        out += *DecodeUtf8(raw, pos);
      } else {
        out += static_cast<unsigned char>(c);
        ++pos;
      }
      continue;
    }
    const char next = raw[pos + 1];
    bool handled = true;
    if (next == '"' || next == '\'' || next == '?' || next == '\\') {
      out += static_cast<unsigned char>(next);
      pos += 2;
    } else if (next == 'x' && pos + 2 < raw.size() && IsHexDigit(raw[pos + 2])) {
      char32_t value = 0;
      pos += 2;
      while (pos < raw.size() && IsHexDigit(raw[pos])) {
        value = value * 16 + HexValue(raw[pos++]);
        if (value > kMaxCodePoint) value = kMaxCodePoint + 1;
      }
      out += value > kMaxCodePoint ? U'?' : value;
    } else if (next >= '0' && next <= '7') {
      char32_t value = 0;
      pos += 1;
      while (pos < raw.size() && raw[pos] >= '0' && raw[pos] <= '7') {
        value = value * 8 + (raw[pos++] - '0');
        if (value > kMaxCodePoint) value = kMaxCodePoint + 1;
      }
      out += value > kMaxCodePoint ? U'?' : value;
    } else {
      handled = false;
      for (const auto& e : kLetterEscapes) {
        if (e.letter == next) {
          out += e.character;
          pos += 2;
          handled = true;
          break;
        }
      }
    }
    if (!handled) {
      // An unknown escape is kept as written: a hand-written backslash is
      // more likely meant than a typing slip.
      out += U'\\';
      ++pos;
    }
  }
  return out;
}

std::string EscapeIniValue(std::u32string_view text, bool asciiOnly) {
  std::string out;
  out.reserve(text.size() + 2);
  bool needsQuotes = false;
  bool escapeNextIfDigit = false;
  for (const char32_t c : text) {
    if (c == ';' || c == ',' || c == '=') needsQuotes = true;
    // After a numeric escape a following hex digit would be read as part of
    // it, so it is escaped as well.
    if (escapeNextIfDigit && IsHexDigit(c)) {
      out += "\\x";
      AppendHex(out, c);
      continue;
    }
    escapeNextIfDigit = false;
    if (c == 0) {
      out += "\\0";
      escapeNextIfDigit = true;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      continue;
    }
    bool lettered = false;
    for (const auto& e : kLetterEscapes) {
      if (e.character == c) {
        out += '\\';
        out += e.letter;
        lettered = true;
        break;
      }
    }
    if (lettered) continue;
    if (c <= 0x1F || (c >= 0x7F && asciiOnly)) {
      out += "\\x";
      AppendHex(out, c);
      escapeNextIfDigit = true;
    } else {
      AppendUtf8(out, c);
    }
  }
  if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) {
    out = '"' + out + '"';
  }
  return out;
}

std::u32string Latin1ToCodePoints(std::string_view latin1) {
  std::u32string out;
  out.reserve(latin1.size());
  for (const char c : latin1) out += static_cast<unsigned char>(c);
  return out;
}

std::string CodePointsToLatin1(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) out += c <= 0xFF ? static_cast<char>(c) : '?';
  return out;
}

std::string IniValueFromText(std::string_view latin1) {
  std::u32string text = Latin1ToCodePoints(latin1);
  if (!text.empty() && text.front() == '@') text.insert(text.begin(), U'@');
  return EscapeIniValue(text, false);
}

std::string IniValueToText(std::string_view raw) {
  std::u32string text = UnescapeIniValue(raw);
  if (text.size() >= 2 && text[0] == '@' && text[1] == '@') text.erase(0, 1);
  return CodePointsToLatin1(text);
}

std::string IniValueFromBytes(std::span<const std::uint8_t> bytes) {
  std::u32string text = Latin1ToCodePoints(kByteArrayOpen);
  for (const std::uint8_t b : bytes) text += b;
  text += U')';
  return EscapeIniValue(text, true);
}

std::optional<std::vector<std::uint8_t>> IniValueToBytes(std::string_view raw) {
  const std::u32string text = UnescapeIniValue(raw);
  if (!StartsWith(text, kByteArrayOpen) || text.back() != U')') return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() - kByteArrayOpen.size() - 1);
  for (std::size_t i = kByteArrayOpen.size(); i + 1 < text.size(); ++i) {
    bytes.push_back(text[i] <= 0xFF ? static_cast<std::uint8_t>(text[i]) : '?');
  }
  return bytes;
}

std::string EscapeIniKey(std::u32string_view key) {
  std::string out;
  for (const char32_t c : key) {
    if (c == '/') {
      out += '\\';
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.') {
      out += static_cast<char>(c);
    } else if (c <= 0xFF) {
      out += '%';
      out += kHexDigits[c / 16];
      out += kHexDigits[c % 16];
    } else {
      // QSettings writes the UTF-16 unit here; characters beyond the basic
      // plane never occur in our key names.
      out += "%U";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 0xF];
    }
  }
  return out;
}

std::u32string UnescapeIniKey(std::string_view raw) {
  std::u32string out;
  std::size_t pos = 0;
  while (pos < raw.size()) {
    const char c = raw[pos];
    if (c == '\\') {
      out += U'/';
      ++pos;
    } else if (c == '%' && pos + 6 <= raw.size() && raw[pos + 1] == 'U' &&
               IsHexDigit(raw[pos + 2]) && IsHexDigit(raw[pos + 3]) && IsHexDigit(raw[pos + 4]) &&
               IsHexDigit(raw[pos + 5])) {
      char32_t value = 0;
      for (int i = 2; i < 6; ++i) value = value * 16 + HexValue(raw[pos + i]);
      out += value;
      pos += 6;
    } else if (c == '%' && pos + 2 < raw.size() && IsHexDigit(raw[pos + 1]) &&
               IsHexDigit(raw[pos + 2])) {
      out += static_cast<char32_t>(HexValue(raw[pos + 1]) * 16 + HexValue(raw[pos + 2]));
      pos += 3;
    } else {
      out += static_cast<unsigned char>(c);
      ++pos;
    }
  }
  return out;
}

}  // namespace kelvarin
