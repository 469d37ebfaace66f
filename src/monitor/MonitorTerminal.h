#pragma once

#include <QPlainTextEdit>
#include <string_view>

#include "monitor/MonitorStyle.h"
#include "monitor/MonitorText.h"

namespace kelvarin {

// One monitor pane: read-only text, coloured by kind. Its style (own call,
// colours, font, line limit) is fixed when it is made.
class MonitorTerminal : public QPlainTextEdit {
  Q_OBJECT

 public:
  MonitorTerminal(const MonitorStyle& style, QWidget* parent = nullptr);

  // Shows one text from the engine, the server or the digipeater. `kind` 'T'
  // marks something this station sent. The text may carry its terminating
  // zero; what follows a zero byte is not shown.
  void ShowMonitorText(std::string_view text, char kind);

  // Complete lines in the pane (every shown piece ends with a line end).
  int LineCount() const;
  const MonitorStyle& style() const { return style_; }

 private:
  void Append(const QString& text, const QColor& color);
  const QColor& ColorOf(MonitorColourRole role) const;

  MonitorStyle style_;
  QColor normalColor_;
};

}  // namespace kelvarin
