#include "desktop/properties/FilterDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "desktop/properties/PageFields.h"

namespace kelvarin {

FilterDialog::FilterDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Filter"));
  edit_ = MakeUpperCaseEdit(this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Filter"), edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &FilterDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &FilterDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("Do NOT add WildChars (*)"), this));
  layout->addWidget(buttons);
}

QString FilterDialog::Text() const { return edit_->text(); }

void FilterDialog::accept() {
  if (auto refusal = RefuseIfLonger(edit_, kMaxFilterEntryLength)) {
    ShowWarning(this, refusal->message);
    edit_->setFocus();
    return;
  }
  QDialog::accept();
}

std::optional<QString> FilterDialog::Ask(QWidget* parent) {
  FilterDialog dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Text();
}

}  // namespace kelvarin
