#include "desktop/properties/AliasDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "desktop/properties/PageFields.h"

namespace kelvarin {

namespace {

struct ReservedName {
  const char* name;
  const char* message;
};
constexpr ReservedName kReservedNames[] = {
    {"RELAY", "RELAY is not an Alias!Instead check the RELAY checkBox!"},
    {"WIDE", "WIDE is not an Alias!Instead check the WIDE checkBox!"},
    {"TRACE", "TRACE is not an Alias!Instead check the TRACE checkBox!"},
};

}  // namespace

AliasDialog::AliasDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("New Alias"));
  edit_ = MakeUpperCaseEdit(this);
  edit_->setMaxLength(kMaxNewAliasLength);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Alias"), edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &AliasDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &AliasDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

QString AliasDialog::Text() const { return edit_->text().left(kMaxNewAliasLength); }

void AliasDialog::accept() {
  const QString text = Text();
  for (const ReservedName& reserved : kReservedNames) {
    if (text == QLatin1String(reserved.name)) {
      ShowError(this, QString::fromLatin1(reserved.message));
      edit_->setFocus();
      return;
    }
  }
  QDialog::accept();
}

std::optional<QString> AliasDialog::Ask(QWidget* parent) {
  AliasDialog dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Text();
}

}  // namespace kelvarin
