#include "desktop/properties/InternetToRfPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/SettingsStore.h"
#include "base/Utf8.h"
#include "desktop/properties/FilterDialog.h"
#include "desktop/properties/IgateRulesBox.h"
#include "desktop/properties/PageFields.h"
#include "gateway/I2rfSettings.h"
#include "settings/Keys.h"

namespace kelvarin {

namespace {

// The station-type switches in the order the page writes them. I2RF_IP has
// no box: it is kept as the settings file holds it.
struct FlagRow {
  const char* text;
  const BoolKey<0>& key;
};
constexpr FlagRow kFlagRows[] = {
    {"Fixed Stations", keys::kI2rfFixed},
    {"Mobile Stations", keys::kI2rfVehicle},
    {"Weather Stations", keys::kI2rfWeather},
    {"Digi", keys::kI2rfDigi},
    {"Objects/Items", keys::kI2rfObject},
    {"Messages", keys::kI2rfMsg},
    {"DX Spots", keys::kI2rfDx},
};

}  // namespace

InternetToRfPage::InternetToRfPage(SettingsStore& store,
                                   const std::vector<std::string>& portDescriptions,
                                   QWidget* parent)
    : PropertyPage(store, parent) {
  auto* types = new QGroupBox(QStringLiteral("Stations Type"), this);
  auto* typeGrid = new QGridLayout(types);
  int row = 0;
  for (const FlagRow& flag : kFlagRows) {
    auto* box = new QCheckBox(QString::fromLatin1(flag.text), types);
    typeGrid->addWidget(box, row / 2, row % 2);
    flags_.push_back({&flag.key, box});
    ++row;
  }

  viaPath_ = new QLineEdit(this);
  auto* pathForm = new QFormLayout;
  pathForm->addRow(QStringLiteral("Path for RF"), viaPath_);

  const QString filterTitle =
      QStringLiteral("Filter (TX Only those Stations) e.g. SV (All Stations start with  SV)");
  auto* filterGroup = new QGroupBox(filterTitle, this);
  filters_ = new QListWidget(filterGroup);
  filters_->setSortingEnabled(true);
  filters_->setAccessibleName(filterTitle);
  auto* add = new QPushButton(QStringLiteral("Add"), filterGroup);
  auto* remove = new QPushButton(QStringLiteral("Delete"), filterGroup);
  connect(add, &QPushButton::clicked, this, [this] { AddFilter(); });
  connect(remove, &QPushButton::clicked, this, [this] { DeleteFilter(); });
  auto* filterButtons = new QVBoxLayout;
  filterButtons->addWidget(add);
  filterButtons->addWidget(remove);
  filterButtons->addStretch();
  auto* filterLayout = new QHBoxLayout(filterGroup);
  filterLayout->addWidget(filters_, 1);
  filterLayout->addLayout(filterButtons);

  auto* portsLabel = new QLabel(QStringLiteral("RadioPorts To TX"), this);
  ports_ = new QListWidget(this);
  ports_->setAccessibleName(portsLabel->text());
  portsLabel->setBuddy(ports_);
  for (const std::string& description : portDescriptions) {
    auto* item = new QListWidgetItem(QString::fromStdString(DisplayAsUtf8(description)), ports_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }

  auto* left = new QVBoxLayout;
  left->addWidget(types);
  left->addLayout(pathForm);
  left->addWidget(filterGroup, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(portsLabel);
  right->addWidget(ports_, 1);
  rules_ = new IgateRulesBox(this);
  left->addWidget(rules_);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 2);
  layout->addLayout(right, 1);
}

void InternetToRfPage::ReadSettings() {
  for (const FlagBox& flag : flags_) {
    flag.box->setChecked((*flag.key)().Read(store()));
  }
  const I2rfSettings settings = LoadI2rfSettings(store());
  viaPath_->setText(FromSetting(settings.viaPath));
  filters_->clear();
  for (const std::string& entry : settings.filter) filters_->addItem(FromSetting(entry));
  for (int port = 0; port < ports_->count(); ++port) {
    const bool on = keys::kI2rfPort(port).Read(store());
    ports_->item(port)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  rules_->Read(store());
}

void InternetToRfPage::AddFilter() {
  if (std::optional<QString> entry = FilterDialog::Ask(this)) filters_->addItem(*entry);
}

void InternetToRfPage::DeleteFilter() {
  if (QListWidgetItem* item = filters_->currentItem(); item && item->isSelected()) delete item;
}

void InternetToRfPage::WriteSettings() {
  for (const FlagBox& flag : flags_) {
    (*flag.key)().Write(store(), flag.box->isChecked());
  }
  keys::kI2rfViaPath().Write(store(), ToSetting(viaPath_->text()));
  keys::kI2rfFilterCount().Write(store(), filters_->count());
  for (int i = 0; i < filters_->count(); ++i) {
    keys::kI2rfFilter(i).Write(store(), ToSetting(filters_->item(i)->text()));
  }
  keys::kI2rfPortCount().Write(store(), ports_->count());
  for (int port = 0; port < ports_->count(); ++port) {
    keys::kI2rfPort(port).Write(store(), ports_->item(port)->checkState() == Qt::Checked);
  }
  rules_->Write(store());
}

}  // namespace kelvarin
