#include "desktop/AboutBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "desktop/AppIcon.h"

namespace kelvarin {

AboutBox::AboutBox(VersionNumbers version, QWidget* parent)
    : QDialog(parent),
      versionLine_(new QLabel(
          QStringLiteral("Kelvarin ver %1.%2").arg(version.major).arg(version.minor), this)) {
  setWindowTitle(QStringLiteral("About Kelvarin"));
  setWindowIcon(AppIcon());
  auto* icon = new QLabel(this);
  icon->setPixmap(AppIcon().pixmap(32, 32));
  icon->setAccessibleName(QStringLiteral("Kelvarin"));
  versionLine_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(versionLine_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  setFixedSize(sizeHint());
}

QString AboutBox::versionText() const { return versionLine_->text(); }

}  // namespace kelvarin
