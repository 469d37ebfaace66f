#include "desktop/properties/EnginePage.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/SettingsStore.h"
#include "desktop/properties/PageFields.h"

namespace kelvarin {

namespace {
constexpr int kComputerNameLimit = 255;
}

EnginePage::EnginePage(SettingsStore& store, QWidget* parent) : PropertyPage(store, parent) {
  auto* note = new QLabel(
      QStringLiteral(
          "You can fill either IP adress or Computer name. If Packet Engine runs in this "
          "computer then use as IP Adress '127.0.0.1' or fill the computer name field "
          "with 'localhost'. By default Packet Engine uses port 8000."),
      this);
  note->setWordWrap(true);
  computerName_ = new QLineEdit(this);
  computerName_->setMaxLength(kComputerNameLimit);
  port_ = MakeDigitsEdit(this);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Computer name or URL or IP Adress"), computerName_);
  form->addRow(QStringLiteral("Port     "), port_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addLayout(form);
  layout->addStretch();
}

void EnginePage::ReadSettings() {
  computerName_->setText(
      FromSetting(store().GetProfileString(kSettingsSection, "ComputerName", "localhost")));
  port_->setText(QString::number(store().GetProfileInt(kSettingsSection, "Port", 8000)));
}

std::optional<PageRefusal> EnginePage::Validate() const { return RefuseUnlessInt(port_); }

void EnginePage::WriteSettings() {
  store().WriteProfileString(kSettingsSection, "ComputerName", ToSetting(computerName_->text()));
  store().WriteProfileInt(kSettingsSection, "Port", FieldInt(port_).value_or(0));
}

}  // namespace kelvarin
