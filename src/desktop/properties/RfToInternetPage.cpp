#include "desktop/properties/RfToInternetPage.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/SettingsStore.h"
#include "desktop/properties/IgateRulesBox.h"
#include "digi/PortRecord.h"
#include "settings/Keys.h"

namespace kelvarin {

RfToInternetPage::RfToInternetPage(SettingsStore& store, int port, QWidget* parent)
    : PropertyPage(store, parent), port_(port) {
  everything_ = new QRadioButton(QStringLiteral("Gate Everything Heard."), this);
  digipeated_ = new QRadioButton(QStringLiteral("Gate only Digipeated Frames by us."), this);
  nothing_ = new QRadioButton(QStringLiteral("Do Not Gate Anything."), this);
  auto* note = new QLabel(
      QStringLiteral(
          "If you Select the second Option  then Each Packet that Meets the DIGI "
          "criteria will Transmitted to Internet. If the Digi is Enabled for this Port."),
      this);
  note->setWordWrap(true);
  rules_ = new IgateRulesBox(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(everything_);
  layout->addWidget(digipeated_);
  layout->addWidget(nothing_);
  layout->addWidget(note);
  layout->addWidget(rules_);
  layout->addStretch();
}

void RfToInternetPage::ReadSettings() {
  const int mode = keys::kRf2iMode(port_).Read(store());
  // A value the page does not know selects no button; confirming then stores 0.
  for (QRadioButton* button : {everything_, digipeated_, nothing_}) {
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  }
  if (mode == kRf2iEverything) everything_->setChecked(true);
  if (mode == kRf2iDigipeated) digipeated_->setChecked(true);
  if (mode == kRf2iNothing) nothing_->setChecked(true);
  rules_->Read(store());
}

void RfToInternetPage::WriteSettings() {
  int mode = kRf2iNothing;
  if (everything_->isChecked()) mode = kRf2iEverything;
  if (digipeated_->isChecked()) mode = kRf2iDigipeated;
  keys::kRf2iMode(port_).Write(store(), mode);
  rules_->Write(store());
}

}  // namespace kelvarin
