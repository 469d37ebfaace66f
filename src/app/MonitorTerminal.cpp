#include "app/MonitorTerminal.h"

#include <QScrollBar>
#include <QStringDecoder>
#include <QTextCursor>
#include <string>
#include <vector>

namespace kelvarin {

namespace {

// TODO(monitor model): these three helpers stand in for the core's monitor
// text functions until they land; the pane then calls those instead.
enum class ColorRole { Own, Header, Transmit, Normal };

struct Piece {
  std::string text;
  ColorRole role;
};

// CR LF and LF CR become one LF each, a lone CR becomes LF.
std::string NormaliseLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      const char other = c == '\r' ? '\n' : '\r';
      if (i + 1 < text.size() && text[i + 1] == other) ++i;
      out.push_back('\n');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

ColorRole RoleOf(std::string_view piece, char kind, std::string_view ownCall) {
  // A header reads " 1:Fm SRC To DST ...": "Fm" at the 4th and 5th character.
  if (piece.size() < 5 || piece.substr(3, 2) != "Fm") return ColorRole::Normal;
  if (kind == 'T') return ColorRole::Transmit;
  const bool own = !ownCall.empty() && piece.find(ownCall) != std::string_view::npos;
  return own ? ColorRole::Own : ColorRole::Header;
}

// The header line (up to the first LF) and, when there is one, the body as
// a single piece; each ends with an LF.
std::vector<Piece> SplitPieces(std::string_view text, char kind, std::string_view ownCall) {
  std::vector<Piece> pieces;
  const auto lf = text.find('\n');
  const std::string_view header = text.substr(0, lf);
  const std::string_view body =
      lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
  for (std::string_view part : {header, body}) {
    if (part.empty() && !pieces.empty()) break;
    std::string piece(part);
    if (piece.empty() || piece.back() != '\n') piece.push_back('\n');
    pieces.push_back({piece, RoleOf(piece, kind, ownCall)});
  }
  return pieces;
}

// Monitor text is bytes: UTF-8 where it is valid UTF-8, Latin-1 otherwise.
QString DecodeMonitorBytes(std::string_view bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

MonitorTerminal::MonitorTerminal(const MonitorStyle& style, QWidget* parent)
    : QPlainTextEdit(parent), style_(style) {
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(style_.font);
  // Read-only, but the user may still select and copy from the keyboard.
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  normalColor_ = palette().color(QPalette::Text);
}

int MonitorTerminal::LineCount() const { return document()->blockCount() - 1; }

void MonitorTerminal::ShowMonitorText(std::string_view text, char kind) {
  if (text.size() < kMinMonitorText || text.size() > kMaxMonitorText) return;
  const std::string normalised = NormaliseLineEnds(text.substr(0, text.find('\0')));
  if (normalised.empty()) return;

  const std::vector<Piece> pieces = SplitPieces(normalised, kind, style_.ownCall);
  // Past the line limit the pane drops as many characters from its start as
  // the new text brings; a long-running station keeps a bounded pane.
  if (LineCount() > style_.lineLimit) {
    QTextCursor trim(document());
    trim.movePosition(QTextCursor::Start);
    trim.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor,
                      static_cast<int>(DecodeMonitorBytes(normalised).size()));
    trim.removeSelectedText();
  }
  for (const Piece& piece : pieces) {
    const QColor* color = &normalColor_;
    switch (piece.role) {
      case ColorRole::Own:
        color = &style_.ownColor;
        break;
      case ColorRole::Header:
        color = &style_.headerColor;
        break;
      case ColorRole::Transmit:
        color = &style_.transmitColor;
        break;
      case ColorRole::Normal:
        break;
    }
    Append(DecodeMonitorBytes(piece.text), *color);
  }
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  setTextCursor(end);
  ensureCursorVisible();
}

void MonitorTerminal::Append(const QString& text, const QColor& color) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat format;
  format.setForeground(color);
  cursor.insertText(text, format);
}

}  // namespace kelvarin
