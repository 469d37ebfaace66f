#include "station/Tnc2Text.h"

#include "base/Utf8.h"

namespace kelvarin {

namespace {

void AppendHexByte(std::string& out, unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += "<0x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
  out += '>';
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    if (byte >= 0x80) {
      std::size_t next = i;
      const std::optional<char32_t> c = DecodeUtf8(bytes, next);
      // C1 controls are as unwelcome on a terminal as C0 ones.
      if (c && *c >= 0xA0) {
        out.append(bytes.substr(i, next - i));
        i = next;
        continue;
      }
    }
    AppendHexByte(out, byte);
    ++i;
  }
}

void AppendFrameTnc2(std::string& out, const FrameRecord& frame) {
  AppendEscaped(out, frame.source);
  out += '>';
  AppendEscaped(out, frame.destination);
  for (const PathElement& via : frame.path) {
    out += ',';
    AppendEscaped(out, via.call);
    if (via.repeated) out += '*';
  }
  out += ':';
  AppendEscaped(out, std::string_view(reinterpret_cast<const char*>(frame.info.data()),
                                      static_cast<std::size_t>(frame.infoLength)));
}

}  // namespace kelvarin
