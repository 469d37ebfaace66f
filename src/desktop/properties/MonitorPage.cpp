#include "desktop/properties/MonitorPage.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "monitor/FontMapping.h"
#include "monitor/LogFont.h"
#include "base/SettingsStore.h"
#include "desktop/properties/ColorButton.h"

namespace kelvarin {

namespace {

constexpr std::uint32_t kDefaultMyColor = 0x808000;
constexpr std::uint32_t kDefaultHeadColor = 0xFF0000;
// The page offers magenta for a transmit colour never chosen, although panes
// themselves show red until one is stored.
constexpr std::uint32_t kDefaultTxColor = 0xFF00FF;

std::uint32_t ReadColor(const SettingsStore& store, std::string_view key, std::uint32_t def) {
  return static_cast<std::uint32_t>(
      store.GetProfileInt(kSettingsSection, key, static_cast<int>(def)));
}

}  // namespace

MonitorPage::MonitorPage(SettingsStore& store, QWidget* parent)
    : PropertyPage(store, parent) {
  myColor_ = new ColorButton(QStringLiteral("My Color"), this);
  headColor_ = new ColorButton(QStringLiteral("Header Color"), this);
  txColor_ = new ColorButton(QStringLiteral("Tranmit Color"), this);
  auto* fonts = new QPushButton(QStringLiteral("Fonts"), this);
  connect(fonts, &QPushButton::clicked, this, [this] { ChooseFont(); });

  auto* note = new QLabel(
      QStringLiteral("Set The Color of Packet Header and the Fonts in  the Monitor View."), this);
  note->setWordWrap(true);
  auto* grid = new QGridLayout;
  grid->addWidget(myColor_, 0, 0);
  grid->addWidget(headColor_, 0, 1);
  grid->addWidget(txColor_, 1, 0);
  grid->addWidget(fonts, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addLayout(grid);
  layout->addStretch();
}

void MonitorPage::ReadSettings() {
  myColor_->SetColorRef(ReadColor(store(), "MONITORMYCOLOR", kDefaultMyColor));
  headColor_->SetColorRef(ReadColor(store(), "MONITORHEADCOLOR", kDefaultHeadColor));
  txColor_->SetColorRef(ReadColor(store(), "MONITORTXCOLOR", kDefaultTxColor));
}

void MonitorPage::ChooseFont() {
  QFont initial = DefaultMonitorFont();
  if (auto bytes = store().GetProfileBinary(kSettingsSection, "MONITORTEXTFONT")) {
    if (auto record = ParseLogFont(*bytes)) initial = FontFromLogFont(*record);
  }
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, initial, this, QStringLiteral("Fonts"));
  if (!ok) return;
  // The font is kept at once: it does not wait for the sheet's OK.
  const auto record = SerializeLogFont(LogFontFromFont(chosen, logicalDpiY()));
  store().WriteProfileBinary(kSettingsSection, "MONITORTEXTFONT", record);
}

void MonitorPage::WriteSettings() {
  store().WriteProfileInt(kSettingsSection, "MONITORMYCOLOR",
                          static_cast<int>(myColor_->ColorRef()));
  store().WriteProfileInt(kSettingsSection, "MONITORHEADCOLOR",
                          static_cast<int>(headColor_->ColorRef()));
  store().WriteProfileInt(kSettingsSection, "MONITORTXCOLOR",
                          static_cast<int>(txColor_->ColorRef()));
}

}  // namespace kelvarin
