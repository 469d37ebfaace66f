#include "desktop/properties/DigiOptionsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "desktop/properties/PageFields.h"
#include "digi/DigiOptions.h"
#include "settings/Keys.h"

namespace kelvarin {

namespace {

// In the order of the stored values 0 to 3.
const char* const kPreemptChoices[kPreemptModeCount] = {
    "Off", "Drop the digipeaters before mine", "Mark them used",
    "Trace (remove the unused ones, keep the used)"};

QLabel* BuddyLabel(const QString& text, QWidget* field, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(field);
  return label;
}

// Both limits share one range; the message is the standard one of a field
// with a range.
std::optional<PageRefusal> RefuseUnlessRate(QLineEdit* field) {
  if (auto refusal = RefuseUnlessInt(field)) return refusal;
  const IntRange range = keys::kRateLimit.range();
  const int value = *FieldInt(field);
  if (value >= range.min && value <= range.max) return std::nullopt;
  return PageRefusal{
      field,
      QStringLiteral("Please enter an integer between %1 and %2.").arg(range.min).arg(range.max)};
}

}  // namespace

DigiOptionsPage::DigiOptionsPage(SettingsStore& store, int port, QWidget* parent)
    : PropertyPage(store, parent), port_(port) {
  directOnly_ = new QCheckBox(
      QStringLiteral("&Direct only: my call, aliases and WIDE1-1 only for stations heard directly"),
      this);
  uiOnly_ = new QCheckBox(
      QStringLiteral("&APRS rules (RELAY, WIDE, TRACE, WIDEn-N, TRACEn-N) for APRS frames only"),
      this);
  preempt_ = new QComboBox(this);
  for (const char* choice : kPreemptChoices) preempt_->addItem(QString::fromLatin1(choice));
  rateLimit_ = MakeDigitsEdit(this);
  sourceRateLimit_ = MakeDigitsEdit(this);

  auto* form = new QFormLayout;
  form->addRow(BuddyLabel(QStringLiteral("&Preempt when a later via is mine"), preempt_, this),
               preempt_);
  form->addRow(
      BuddyLabel(QStringLiteral("&Rate limit (frames a minute, 0 = none)"), rateLimit_, this),
      rateLimit_);
  form->addRow(BuddyLabel(QStringLiteral("Rate limit per &source (frames a minute, 0 = none)"),
                          sourceRateLimit_, this),
               sourceRateLimit_);

  auto* note = new QLabel(
      QStringLiteral("Every option is off by default. A fill-in digipeater usually sets Direct "
                     "only; Rate limits stop a station that beacons every few seconds from "
                     "taking the channel."),
      this);
  note->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(directOnly_);
  layout->addLayout(form);
  layout->addWidget(uiOnly_);
  layout->addWidget(note);
  layout->addStretch();
}

void DigiOptionsPage::ReadSettings() {
  // As the port loads them: a mode the program does not know shows as off.
  const DigiOptions options = LoadDigiOptions(store(), port_);
  directOnly_->setChecked(options.directOnly);
  uiOnly_->setChecked(options.uiOnly);
  preempt_->setCurrentIndex(static_cast<int>(options.preempt));
  rateLimit_->setText(QString::number(options.rateLimit));
  sourceRateLimit_->setText(QString::number(options.sourceRateLimit));
}

std::optional<PageRefusal> DigiOptionsPage::Validate() const {
  if (auto refusal = RefuseUnlessRate(rateLimit_)) return refusal;
  return RefuseUnlessRate(sourceRateLimit_);
}

void DigiOptionsPage::WriteSettings() {
  keys::kDirectOnly(port_).Write(store(), directOnly_->isChecked());
  keys::kPreempt(port_).Write(store(), preempt_->currentIndex());
  keys::kRateLimit(port_).Write(store(), FieldInt(rateLimit_).value_or(0));
  keys::kSourceRateLimit(port_).Write(store(), FieldInt(sourceRateLimit_).value_or(0));
  keys::kUiOnly(port_).Write(store(), uiOnly_->isChecked());
}

}  // namespace kelvarin
