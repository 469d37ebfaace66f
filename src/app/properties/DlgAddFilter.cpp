#include "app/properties/DlgAddFilter.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/properties/PageFields.h"

namespace kelvarin {

DlgAddFilter::DlgAddFilter(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Filter"));
  edit_ = MakeUpperCaseEdit(this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Filter"), edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &DlgAddFilter::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &DlgAddFilter::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("Do NOT add WildChars (*)"), this));
  layout->addWidget(buttons);
}

QString DlgAddFilter::Text() const { return edit_->text(); }

void DlgAddFilter::accept() {
  if (auto refusal = RefuseIfLonger(edit_, kMaxFilterEntryLength)) {
    ShowWarning(this, refusal->message);
    edit_->setFocus();
    return;
  }
  QDialog::accept();
}

std::optional<QString> DlgAddFilter::Ask(QWidget* parent) {
  DlgAddFilter dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Text();
}

}  // namespace kelvarin
