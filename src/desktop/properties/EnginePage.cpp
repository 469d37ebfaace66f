#include "desktop/properties/EnginePage.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/SettingsStore.h"
#include "desktop/properties/PageFields.h"
#include "settings/Keys.h"

namespace kelvarin {

EnginePage::EnginePage(SettingsStore& store, QWidget* parent) : PropertyPage(store, parent) {
  auto* note = new QLabel(
      QStringLiteral(
          "You can fill either IP adress or Computer name. If Packet Engine runs in this "
          "computer then use as IP Adress '127.0.0.1' or fill the computer name field "
          "with 'localhost'. By default Packet Engine uses port 8000."),
      this);
  note->setWordWrap(true);
  computerName_ = new QLineEdit(this);
  computerName_->setMaxLength(static_cast<int>(keys::kComputerName.maxLength()));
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
  computerName_->setText(FromSetting(keys::kComputerName().Read(store())));
  port_->setText(QString::number(keys::kEnginePort().Read(store())));
}

std::optional<PageRefusal> EnginePage::Validate() const { return RefuseUnlessInt(port_); }

void EnginePage::WriteSettings() {
  keys::kComputerName().Write(store(), ToSetting(computerName_->text()));
  keys::kEnginePort().Write(store(), FieldInt(port_).value_or(0));
}

}  // namespace kelvarin
