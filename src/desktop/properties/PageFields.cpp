#include "desktop/properties/PageFields.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>

namespace kelvarin {

namespace {

// Turns every typed letter into upper case, as an upper-case edit control does.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

QString IntegerMessage() { return QStringLiteral("Please enter an integer."); }

QString MaxCharsMessage(int limit) {
  return QStringLiteral("Please enter no more than %1 characters.").arg(limit);
}

QLineEdit* MakeDigitsEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  return edit;
}

QLineEdit* MakeUpperCaseEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setValidator(new UpperCaseValidator(edit));
  return edit;
}

std::optional<int> FieldInt(const QLineEdit* field) {
  bool ok = false;
  const int value = field->text().trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<PageRefusal> RefuseUnlessInt(QLineEdit* field) {
  if (FieldInt(field)) return std::nullopt;
  return PageRefusal{field, IntegerMessage()};
}

std::optional<PageRefusal> RefuseIfLonger(QLineEdit* field, int limit) {
  if (field->text().size() <= limit) return std::nullopt;
  return PageRefusal{field, MaxCharsMessage(limit)};
}

QString FromSetting(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToSetting(const QString& text) { return text.toLatin1().toStdString(); }

void ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QString::fromLatin1(kMessageCaption), text);
}

void ShowWarning(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QString::fromLatin1(kMessageCaption), text);
}

bool AskYesNo(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent, QString::fromLatin1(kMessageCaption), text,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace kelvarin
