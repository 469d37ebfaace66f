#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;

namespace kelvarin {

// An alias is taken with at most this many characters.
inline constexpr int kMaxNewAliasLength = 19;

// "New Alias": asks for one alias. The rule names are refused here, since
// each has its own check box.
class AliasDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AliasDialog(QWidget* parent = nullptr);
  QString Text() const;
  void accept() override;

  // Runs the dialog; the entered text on OK (the empty text included).
  static std::optional<QString> Ask(QWidget* parent);

 private:
  QLineEdit* edit_ = nullptr;
};

}  // namespace kelvarin
