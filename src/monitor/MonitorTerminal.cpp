#include "monitor/MonitorTerminal.h"

#include <QTextCursor>

#include "base/Utf8.h"

namespace kelvarin {

namespace {

// Monitor text is bytes: UTF-8 where the text is valid UTF-8, Latin-1
// otherwise (as headless output shows it).
QString Decode(std::string_view bytes, bool utf8) {
  const auto size = static_cast<qsizetype>(bytes.size());
  return utf8 ? QString::fromUtf8(bytes.data(), size) : QString::fromLatin1(bytes.data(), size);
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
  const std::optional<std::string> normalised = NormaliseMonitorText(text);
  if (!normalised) return;
  const bool utf8 = IsValidUtf8(*normalised);
  // Past the line limit the pane drops as many characters from its start as
  // the new text brings, so a long-running station keeps a bounded pane.
  const std::size_t trim =
      MonitorTrimCount(static_cast<std::size_t>(LineCount()), style_.lineLimit,
                       static_cast<std::size_t>(Decode(*normalised, utf8).size()));
  if (trim > 0) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor,
                        static_cast<int>(trim));
    cursor.removeSelectedText();
  }
  for (const MonitorPiece& piece : SplitMonitorText(*normalised, kind, style_.ownCall)) {
    Append(Decode(piece.text, utf8), ColorOf(piece.role));
  }
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  setTextCursor(end);
  ensureCursorVisible();
}

const QColor& MonitorTerminal::ColorOf(MonitorColourRole role) const {
  switch (role) {
    case MonitorColourRole::Own:
      return style_.ownColor;
    case MonitorColourRole::Header:
      return style_.headerColor;
    case MonitorColourRole::Transmit:
      return style_.transmitColor;
    case MonitorColourRole::Normal:
      break;
  }
  return normalColor_;
}

void MonitorTerminal::Append(const QString& text, const QColor& color) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat format;
  format.setForeground(color);
  cursor.insertText(text, format);
}

}  // namespace kelvarin
