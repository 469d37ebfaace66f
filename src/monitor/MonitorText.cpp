#include "monitor/MonitorText.h"

#include <algorithm>

namespace kelvarin {

namespace {
constexpr std::size_t kHeaderMarkAt = 3;  // "Fm" after the port and ':'
constexpr std::string_view kHeaderMark = "Fm";
}  // namespace

std::optional<std::string> NormaliseMonitorText(std::string_view text) {
  if (text.size() < kMonitorTextMin || text.size() > kMonitorTextMax) return std::nullopt;
  if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) {
    text = text.substr(0, zero);
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    out += '\n';
    // The other half of a CR LF or LF CR pair belongs to the same line end.
    const char pair = c == '\r' ? '\n' : '\r';
    if (i + 1 < text.size() && text[i + 1] == pair) ++i;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

MonitorColourRole MonitorColourOf(std::string_view piece, char kind, std::string_view ownCall) {
  if (piece.substr(std::min(piece.size(), kHeaderMarkAt), kHeaderMark.size()) != kHeaderMark) {
    return MonitorColourRole::Normal;
  }
  if (kind == 'T') return MonitorColourRole::Transmit;
  if (!ownCall.empty() && piece.find(ownCall) != std::string_view::npos) {
    return MonitorColourRole::Own;
  }
  return MonitorColourRole::Header;
}

std::vector<MonitorPiece> SplitMonitorText(std::string_view normalised, char kind,
                                           std::string_view ownCall) {
  std::vector<MonitorPiece> pieces;
  const std::size_t lineEnd = normalised.find('\n');
  std::string_view header = normalised.substr(0, lineEnd);
  std::string_view body;
  if (lineEnd != std::string_view::npos) body = normalised.substr(lineEnd + 1);
  for (std::string_view part : {header, body}) {
    if (part.empty() && !pieces.empty()) break;
    std::string text(part);
    if (text.empty() || text.back() != '\n') text += '\n';
    // The colour is judged on the piece as the pane receives it.
    const MonitorColourRole role = MonitorColourOf(text, kind, ownCall);
    pieces.push_back({std::move(text), role});
  }
  return pieces;
}

std::vector<MonitorPiece> MonitorPiecesOf(std::string_view text, char kind,
                                          std::string_view ownCall) {
  const auto normalised = NormaliseMonitorText(text);
  if (!normalised) return {};
  return SplitMonitorText(*normalised, kind, ownCall);
}

std::size_t MonitorTrimCount(std::size_t paneLines, int lineLimit, std::size_t normalisedLength) {
  if (lineLimit < 0 || paneLines > static_cast<std::size_t>(lineLimit)) return normalisedLength;
  return 0;
}

}  // namespace kelvarin
