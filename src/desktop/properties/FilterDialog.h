#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;

namespace kelvarin {

// A filter entry is held to this many characters; a longer one is refused.
inline constexpr int kMaxFilterEntryLength = 199;

// "Filter": asks for one callsign prefix for the Internet to RF filter list.
class FilterDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FilterDialog(QWidget* parent = nullptr);
  QString Text() const;
  void accept() override;

  // Runs the dialog; the entered text on OK (the empty text included).
  static std::optional<QString> Ask(QWidget* parent);

 private:
  QLineEdit* edit_ = nullptr;
};

}  // namespace kelvarin
