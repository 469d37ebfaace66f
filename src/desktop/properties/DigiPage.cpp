#include "desktop/properties/DigiPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/SettingsStore.h"
#include "desktop/properties/AliasDialog.h"
#include "desktop/properties/PageFields.h"
#include "desktop/properties/PortPageTexts.h"
#include "digi/PortRecord.h"
#include "settings/Keys.h"

namespace kelvarin {

namespace {

constexpr int kDigiCallLimit = 9;
// Addresses hold six characters of call; a longer one would go out cut.
constexpr int kMaxCallLetters = 6;
// The page offers a higher hop limit than a port loads without the key.
constexpr int kPageDefaultMaxHops = 14;
// What "New Widen_N" sets.
constexpr int kNewParadigmWideNLimit = 2;
constexpr int kNewParadigmMaxHops = 4;

bool Flag(const QCheckBox* box) { return box->isChecked(); }

}  // namespace

DigiPage::DigiPage(SettingsStore& store, int port, QWidget* parent)
    : PropertyPage(store, parent), port_(port) {
  digiCall_ = MakeUpperCaseEdit(this);
  digiCall_->setMaxLength(kDigiCallLimit);
  enableDigi_ = new QCheckBox(QStringLiteral("Enable Digi on THis Port"), this);
  relay_ = new QCheckBox(QStringLiteral("Enable RELAY"), this);
  relaySub_ = new QCheckBox(QStringLiteral("RELAY Call Substitution"), this);
  wide_ = new QCheckBox(QStringLiteral("Enable WIDE"), this);
  wideSub_ = new QCheckBox(QStringLiteral("WIDE Call Substitution"), this);
  trace_ = new QCheckBox(QStringLiteral("Enable TRACE"), this);
  traceSub_ = new QCheckBox(QStringLiteral("TRACE Call Substitution"), this);
  traceN_ = new QCheckBox(QStringLiteral("Enable TRACEN-N"), this);
  wideN_ = new QCheckBox(QStringLiteral("Enable WIDEN-N"), this);
  wideNAsTraceN_ = new QCheckBox(QStringLiteral("Treat WIDEN-N as TRACEN-N"), this);
  wideNLimit_ = MakeDigitsEdit(this);
  dupeTime_ = MakeDigitsEdit(this);
  maxHops_ = MakeDigitsEdit(this);
  newWidenN_ = new QPushButton(QStringLiteral("New Widen_N"), this);

  auto* aliasGroup = new QGroupBox(QStringLiteral("Aliases"), this);
  aliases_ = new QListWidget(aliasGroup);
  aliases_->setAccessibleName(QStringLiteral("Aliases"));
  addAlias_ = new QPushButton(QStringLiteral("Add"), aliasGroup);
  deleteAlias_ = new QPushButton(QStringLiteral("Delete"), aliasGroup);
  auto* aliasButtons = new QHBoxLayout;
  aliasButtons->addWidget(addAlias_);
  aliasButtons->addWidget(deleteAlias_);
  auto* aliasLayout = new QVBoxLayout(aliasGroup);
  aliasLayout->addWidget(aliases_);
  aliasLayout->addLayout(aliasButtons);

  auto* callForm = new QFormLayout;
  callForm->addRow(QStringLiteral("DigiCall"), digiCall_);

  auto* rules = new QGridLayout;
  rules->addWidget(enableDigi_, 0, 0, 1, 2);
  rules->addWidget(relay_, 1, 0);
  rules->addWidget(relaySub_, 1, 1);
  rules->addWidget(wide_, 2, 0);
  rules->addWidget(wideSub_, 2, 1);
  rules->addWidget(trace_, 3, 0);
  rules->addWidget(traceSub_, 3, 1);
  rules->addWidget(traceN_, 4, 0);
  rules->addWidget(wideN_, 5, 0);
  rules->addWidget(wideNAsTraceN_, 5, 1);

  auto* limits = new QFormLayout;
  limits->addRow(QStringLiteral("Widen_LIMIT"), wideNLimit_);
  auto* dupeRow = new QHBoxLayout;
  dupeRow->addWidget(dupeTime_);
  dupeRow->addWidget(new QLabel(QStringLiteral("Sec"), this));
  auto* dupeLabel = new QLabel(QStringLiteral("Dupe Check for "), this);
  dupeLabel->setBuddy(dupeTime_);
  limits->addRow(dupeLabel, dupeRow);
  auto* hopLabel = new QLabel(
      QStringLiteral("Hop Limit.If the path has more hopes then the Packet is Stopped."), this);
  hopLabel->setWordWrap(true);
  hopLabel->setBuddy(maxHops_);
  limits->addRow(hopLabel, maxHops_);

  auto* paradigm = new QHBoxLayout;
  paradigm->addWidget(newWidenN_);
  paradigm->addWidget(
      new QLabel(QStringLiteral("Press this to Default to new WIDEn-N paradigm."), this), 1);

  auto* left = new QVBoxLayout;
  left->addLayout(callForm);
  left->addLayout(rules);
  left->addLayout(limits);
  left->addLayout(paradigm);
  left->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 2);
  layout->addWidget(aliasGroup, 1);

  connect(enableDigi_, &QCheckBox::clicked, this, [this] { EnableForDigi(); });
  connect(relay_, &QCheckBox::clicked, this,
          [this] { relaySub_->setEnabled(relay_->isChecked()); });
  connect(wide_, &QCheckBox::clicked, this, [this] { wideSub_->setEnabled(wide_->isChecked()); });
  connect(newWidenN_, &QPushButton::clicked, this, [this] { NewWidenN(); });
  connect(addAlias_, &QPushButton::clicked, this, [this] { AddAlias(); });
  connect(deleteAlias_, &QPushButton::clicked, this, [this] { DeleteAlias(); });
}

void DigiPage::ReadSettings() {
  PortRecord record;
  record.portIndex = port_;
  LoadDigiSettings(record, store());
  const int maxHops = keys::kMaxHops(port_).ReadOr(store(), kPageDefaultMaxHops);

  digiCall_->setText(FromSetting(record.myCall));
  enableDigi_->setChecked(record.enabled);
  relay_->setChecked(record.relay);
  relaySub_->setChecked(record.relaySub);
  wide_->setChecked(record.wide);
  wideSub_->setChecked(record.wideSub);
  trace_->setChecked(record.trace);
  traceN_->setChecked(record.traceN);
  wideN_->setChecked(record.wideN);
  wideNAsTraceN_->setChecked(record.wideNAsTraceN);
  wideNLimit_->setText(QString::number(record.wideNLimit));
  dupeTime_->setText(QString::number(record.dupeTime));
  maxHops_->setText(QString::number(maxHops));
  aliases_->clear();
  for (const std::string& alias : record.aliases) aliases_->addItem(FromSetting(alias));
  // TRACE always substitutes the station's call: the box only says so.
  traceSub_->setChecked(true);
  EnableForDigi();
}

void DigiPage::EnableForDigi() {
  const bool on = enableDigi_->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{
           digiCall_, relay_, relaySub_, wide_, wideSub_, trace_, traceN_, wideN_, wideNAsTraceN_,
           wideNLimit_, dupeTime_, maxHops_, aliases_, addAlias_, deleteAlias_, newWidenN_}) {
    control->setEnabled(on);
  }
  traceSub_->setEnabled(false);
}

void DigiPage::NewWidenN() {
  for (QCheckBox* box : {relay_, wide_, wideSub_, trace_, traceN_}) box->setChecked(false);
  wideN_->setChecked(true);
  wideNAsTraceN_->setChecked(true);
  wideNLimit_->setText(QString::number(kNewParadigmWideNLimit));
  maxHops_->setText(QString::number(kNewParadigmMaxHops));
}

void DigiPage::AddAlias() {
  const std::optional<QString> alias = AliasDialog::Ask(this);
  if (!alias) return;
  if (!aliases_->findItems(*alias, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
    ShowError(this, ItemExistsMessage());
    return;
  }
  aliases_->addItem(*alias);
}

void DigiPage::DeleteAlias() {
  QListWidgetItem* item = aliases_->currentItem();
  if (!item || !item->isSelected()) {
    ShowError(this, SelectItemFirstMessage());
    return;
  }
  delete aliases_->takeItem(aliases_->row(item));
}

std::optional<PageRefusal> DigiPage::Validate() const {
  const QString call = digiCall_->text();
  if (call.section(QLatin1Char('-'), 0, 0).size() > kMaxCallLetters) {
    return PageRefusal{digiCall_, QStringLiteral("The DigiCall may have no more than %1 letters "
                                                 "or digits before its \"-\".")
                                      .arg(kMaxCallLetters)};
  }
  // What cannot go on the air as the station's call (an SSID above 15, a
  // letter the address cannot carry) is refused here as `--set` refuses it.
  if (auto error = keys::kMyCall.Check(ToSetting(call))) {
    return PageRefusal{digiCall_, QStringLiteral("The DigiCall: ") + FromSetting(*error)};
  }
  for (QLineEdit* field : {dupeTime_, wideNLimit_, maxHops_}) {
    if (auto refusal = RefuseUnlessInt(field)) return refusal;
  }
  return std::nullopt;
}

void DigiPage::WriteSettings() {
  SettingsStore& s = store();
  const int n = port_;
  keys::kMyCall(n).Write(s, ToSetting(digiCall_->text()));
  keys::kAliasCount(n).Write(s, aliases_->count());
  for (int i = 0; i < aliases_->count(); ++i) {
    keys::kAlias(n, i).Write(s, ToSetting(aliases_->item(i)->text()));
  }
  keys::kDupeTime(n).Write(s, FieldInt(dupeTime_).value_or(0));
  keys::kRelay(n).Write(s, Flag(relay_));
  keys::kRelaySub(n).Write(s, Flag(relay_) && Flag(relaySub_));
  keys::kWide(n).Write(s, Flag(wide_));
  keys::kWideSub(n).Write(s, Flag(wide_) && Flag(wideSub_));
  keys::kTrace(n).Write(s, Flag(trace_));
  keys::kTraceSub(n).Write(s, Flag(trace_) && Flag(traceSub_));
  keys::kWideN(n).Write(s, Flag(wideN_));
  keys::kTraceN(n).Write(s, Flag(traceN_));
  keys::kWideNAsTraceN(n).Write(s, Flag(wideNAsTraceN_));
  keys::kWideNLimit(n).Write(s, FieldInt(wideNLimit_).value_or(0));
  keys::kMaxHops(n).Write(s, FieldInt(maxHops_).value_or(0));
  keys::kEnableDigi(n).Write(s, Flag(enableDigi_));
}

}  // namespace kelvarin
