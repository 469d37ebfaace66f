#pragma once

#include <QLineEdit>
#include <QPointer>

#include "toolkit/MaskModel.h"

class QLabel;

namespace kelvarin {

// A single-line field whose every position is a fixed character or one of a
// set of allowed characters (see MaskModel). Typing overwrites, Delete and
// Backspace blank a position, fixed positions are skipped; a character its
// position does not allow is refused with a beep and a balloon naming the
// allowed characters. Texts cross into the model as Latin-1 bytes, so the
// degree sign is the single byte 0xB0 there.
class MaskedLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit MaskedLineEdit(QWidget* parent = nullptr);
  ~MaskedLineEdit() override;

  void SetMask(const QString& mask);
  void SetText(const QString& text);

  // The balloon now shown, if any (for tests and assistive technology).
  QWidget* Balloon() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void OnTextUpdate();
  void ShowBalloon(std::size_t position);
  void RemoveBalloon();

  MaskModel model_;
  QPointer<QWidget> balloon_;
};

}  // namespace kelvarin
