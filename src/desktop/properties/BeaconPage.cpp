#include "desktop/properties/BeaconPage.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/SettingsStore.h"
#include "desktop/properties/PageFields.h"
#include "digi/DigiKeys.h"

namespace kelvarin {

namespace {
constexpr std::string_view kDefaultBeaconText = "Kelvarin";
constexpr int kDefaultBeaconMinutes = 30;
}  // namespace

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
  text_->setText(FromSetting(
      store().GetProfileString(kSettingsSection, PortKey("BTEXT", port_), kDefaultBeaconText)));
  every_->setText(QString::number(
      store().GetProfileInt(kSettingsSection, PortKey("BTIME", port_), kDefaultBeaconMinutes)));
  viaPath_->setText(
      FromSetting(store().GetProfileString(kSettingsSection, PortKey("VIAPATH", port_), "")));
}

std::optional<PageRefusal> BeaconPage::Validate() const { return RefuseUnlessInt(every_); }

void BeaconPage::WriteSettings() {
  store().WriteProfileString(kSettingsSection, PortKey("BTEXT", port_), ToSetting(text_->text()));
  store().WriteProfileString(kSettingsSection, PortKey("VIAPATH", port_),
                             ToSetting(viaPath_->text()));
  store().WriteProfileInt(kSettingsSection, PortKey("BTIME", port_), FieldInt(every_).value_or(0));
}

}  // namespace kelvarin
