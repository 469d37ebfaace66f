#include "desktop/properties/MonitorPage.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/SettingsStore.h"
#include "desktop/properties/ColorButton.h"
#include "monitor/FontMapping.h"
#include "monitor/LogFont.h"
#include "settings/Keys.h"

namespace kelvarin {

namespace {

// The page offers magenta for a transmit colour never chosen, although panes
// themselves show red until one is stored.
constexpr std::uint32_t kPageDefaultTxColor = 0xFF00FF;

// Colours are stored as the integer they are; the casts keep the bits.
std::uint32_t AsColorRef(int stored) { return static_cast<std::uint32_t>(stored); }

}  // namespace

MonitorPage::MonitorPage(SettingsStore& store, QWidget* parent) : PropertyPage(store, parent) {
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
  myColor_->SetColorRef(AsColorRef(keys::kMonitorMyColor().Read(store())));
  headColor_->SetColorRef(AsColorRef(keys::kMonitorHeadColor().Read(store())));
  txColor_->SetColorRef(
      AsColorRef(keys::kMonitorTxColor().ReadOr(store(), static_cast<int>(kPageDefaultTxColor))));
}

void MonitorPage::ChooseFont() {
  QFont initial = DefaultMonitorFont();
  if (auto bytes = keys::kMonitorTextFont().Read(store())) {
    if (auto record = ParseLogFont(*bytes)) initial = FontFromLogFont(*record);
  }
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, initial, this, QStringLiteral("Fonts"));
  if (!ok) return;
  // The font is kept at once: it does not wait for the sheet's OK.
  const auto record = SerializeLogFont(LogFontFromFont(chosen, logicalDpiY()));
  keys::kMonitorTextFont().Write(store(), record);
}

void MonitorPage::WriteSettings() {
  keys::kMonitorMyColor().Write(store(), static_cast<int>(myColor_->ColorRef()));
  keys::kMonitorHeadColor().Write(store(), static_cast<int>(headColor_->ColorRef()));
  keys::kMonitorTxColor().Write(store(), static_cast<int>(txColor_->ColorRef()));
}

}  // namespace kelvarin
