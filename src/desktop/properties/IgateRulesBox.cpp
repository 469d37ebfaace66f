#include "desktop/properties/IgateRulesBox.h"

namespace kelvarin {

namespace {
constexpr char kKey[] = "IGATERULES";
}  // namespace

IgateRulesBox::IgateRulesBox(QWidget* parent)
    : QCheckBox(QStringLiteral("Follow APRS-IS IGate rules"), parent) {
  setToolTip(QStringLiteral(
      "Standard APRS-IS gate: q construct and path kept, NOGATE/RFONLY/TCPIP and queries not "
      "gated, messages to RF only for stations heard on RF, rate limit, verified login."));
}

void IgateRulesBox::Read(const SettingsStore& store) {
  read_ = store.GetProfileInt(kSettingsSection, kKey, 0) != 0;
  setChecked(read_);
}

void IgateRulesBox::Write(SettingsStore& store) const {
  if (isChecked() != read_) store.WriteProfileInt(kSettingsSection, kKey, isChecked() ? 1 : 0);
}

}  // namespace kelvarin
