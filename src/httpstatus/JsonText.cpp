#include "httpstatus/JsonText.h"

#include <charconv>

#include "base/Utf8.h"

namespace kelvarin {

namespace {

void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '<':
      case '>':
      case '&':
        out += "\\u00";
        out += kHex[u >> 4];
        out += kHex[u & 15];
        break;
      default:
        if (u < 0x20 || u == 0x7F) {
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 15];
        } else {
          out += c;
        }
    }
  }
}

template <typename T>
void AppendInteger(std::string& out, T value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view bytes) {
  out += '"';
  if (IsValidUtf8(bytes)) {
    AppendEscaped(out, bytes);
  } else {
    AppendEscaped(out, DisplayAsUtf8(bytes));
  }
  out += '"';
}

void AppendJsonNumber(std::string& out, std::int64_t value) { AppendInteger(out, value); }
void AppendJsonNumber(std::string& out, std::uint64_t value) { AppendInteger(out, value); }

}  // namespace kelvarin
