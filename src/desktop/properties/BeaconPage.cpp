#include "desktop/properties/BeaconPage.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/SettingsStore.h"
#include "desktop/properties/PageFields.h"
#include "settings/Keys.h"

namespace kelvarin {

BeaconPage::BeaconPage(SettingsStore& store, int port, QWidget* parent)
    : PropertyPage(store, parent), port_(port) {
  viaPath_ = MakeUpperCaseEdit(this);
  text_ = new QLineEdit(this);
  every_ = MakeDigitsEdit(this);

  auto* everyRow = new QHBoxLayout;
  everyRow->addWidget(every_);
  everyRow->addWidget(new QLabel(QStringLiteral("min"), this));
  auto* everyLabel = new QLabel(QStringLiteral("Beacon Every"), this);
  everyLabel->setBuddy(every_);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Via Path"), viaPath_);
  form->addRow(QStringLiteral("Beacon Info"), text_);
  form->addRow(everyLabel, everyRow);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("A value of 0(Zero) disables Beacon."), this));
  layout->addStretch();
}

void BeaconPage::ReadSettings() {
  text_->setText(FromSetting(keys::kBeaconText(port_).Read(store())));
  every_->setText(QString::number(keys::kBeaconMinutes(port_).Read(store())));
  // A missing via path shows as an empty field, not as the "0" a port loads.
  viaPath_->setText(FromSetting(keys::kBeaconViaPath(port_).ReadOr(store(), "")));
}

std::optional<PageRefusal> BeaconPage::Validate() const { return RefuseUnlessInt(every_); }

void BeaconPage::WriteSettings() {
  keys::kBeaconText(port_).Write(store(), ToSetting(text_->text()));
  keys::kBeaconViaPath(port_).Write(store(), ToSetting(viaPath_->text()));
  keys::kBeaconMinutes(port_).Write(store(), FieldInt(every_).value_or(0));
}

}  // namespace kelvarin
