#include "desktop/properties/StationPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include "base/SettingsStore.h"
#include "beacon/StationPosition.h"
#include "beacon/StationTypes.h"
#include "desktop/properties/PageFields.h"
#include "settings/Keys.h"
#include "toolkit/MaskedLineEdit.h"

namespace kelvarin {

namespace {

const QString kLatitudeMask = QStringLiteral("[NS] [0-9][0-9]\u00B0[0-9][0-9].[0-9][0-9]'");
const QString kLongitudeMask = QStringLiteral("[WE] [0-9][0-9][0-9]\u00B0[0-9][0-9].[0-9][0-9]'");
const QString kLatitudeStart = QStringLiteral("N 00\u00B000.00'");
const QString kLongitudeStart = QStringLiteral("E 000\u00B000.00'");

// The page starts with timed reports off, unlike a port loaded without the key.
constexpr int kPageDefaultMinutes = 0;
constexpr int kOverlayLimit = 1;
constexpr std::size_t kPhgDigits = 4;

// The PHG lists; the position of an entry is its digit.
const std::array<QStringList, kPhgDigits> kPhgChoices = {
    QStringList{"0 Watts", "1 Watts", "4 Watts", "9 Watts", "16 Watts", "25 Watts", "36 Watts",
                "49 Watts", "64 Watts", "81 Watts and more"},
    QStringList{"10f or 3m", "20f or 6.1m", "40f or 12,2m", "80f or 24.4m", "160f or 49m",
                "320f or 98m", "640f or 196m", "1280f or 392m", "2560f or 784m",
                "5120f or 1568m and more"},
    QStringList{"0db", "1db", "2db", "3db", "4db", "5db", "6db", "7db", "8db", "9db and more"},
    QStringList{"Omni", "NE", "E", "SE", "S", "SW", "W", "NW", "N"},
};
constexpr const char* kPhgLabels[kPhgDigits] = {"Power", "Height", "Antenna Gain",
                                                "Antenna Directivity"};

constexpr int kIconSize = 20;

// The list shows each type's symbol as the map would: its character on a
// square, light for the primary table and dark for the alternate one.
QIcon SymbolIcon(const StationType& type) {
  QPixmap pixmap(kIconSize, kIconSize);
  const bool alternate = type.table == '\\';
  pixmap.fill(alternate ? QColor(0x40, 0x40, 0x40) : QColor(0xE8, 0xE8, 0xE8));
  QPainter painter(&pixmap);
  painter.setPen(alternate ? Qt::white : Qt::black);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QLatin1Char(type.symbol)));
  return QIcon(pixmap);
}

void SetMaskedText(MaskedLineEdit* field, std::string_view stored, const QString& start) {
  field->SetText(FromSetting(stored));
  // A port never confirmed has no field text stored; its fields start at
  // zero rather than empty.
  if (field->text().isEmpty()) field->SetText(start);
}

}  // namespace

StationPage::StationPage(SettingsStore& store, int port, QWidget* parent)
    : PropertyPage(store, parent), port_(port) {
  latitude_ = new MaskedLineEdit(this);
  latitude_->SetMask(kLatitudeMask);
  latitude_->SetText(kLatitudeStart);
  longitude_ = new MaskedLineEdit(this);
  longitude_->SetMask(kLongitudeMask);
  longitude_->SetText(kLongitudeStart);

  auto* typesLabel = new QLabel(QStringLiteral("Station Type"), this);
  types_ = new QListWidget(this);
  types_->setAccessibleName(typesLabel->text());
  typesLabel->setBuddy(types_);
  for (const StationType& type : kStationTypes) {
    types_->addItem(new QListWidgetItem(
        SymbolIcon(type),
        QString::fromLatin1(type.text.data(), static_cast<qsizetype>(type.text.size()))));
  }
  overlay_ = MakeUpperCaseEdit(this);
  comment_ = new QLineEdit(this);
  every_ = MakeDigitsEdit(this);
  viaPath_ = MakeUpperCaseEdit(this);
  sendPhg_ = new QCheckBox(QStringLiteral("Send Range Code (PHG)"), this);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Latitude"), latitude_);
  form->addRow(QStringLiteral("Longitude"), longitude_);
  form->addRow(QStringLiteral("OverLay"), overlay_);
  form->addRow(QStringLiteral("Comments"), comment_);
  auto* everyRow = new QHBoxLayout;
  everyRow->addWidget(every_);
  everyRow->addWidget(new QLabel(QStringLiteral("min"), this));
  auto* everyLabel = new QLabel(QStringLiteral("TX Every"), this);
  everyLabel->setBuddy(every_);
  form->addRow(everyLabel, everyRow);
  form->addRow(QStringLiteral("Via Path"), viaPath_);

  auto* phgGrid = new QGridLayout;
  phgGrid->addWidget(sendPhg_, 0, 0, 1, 2);
  for (std::size_t i = 0; i < kPhgDigits; ++i) {
    phgLists_[i] = new QComboBox(this);
    phgLists_[i]->addItems(kPhgChoices[i]);
    phgLists_[i]->setCurrentIndex(-1);
    phgLabels_[i] = new QLabel(QString::fromLatin1(kPhgLabels[i]), this);
    phgLabels_[i]->setBuddy(phgLists_[i]);
    const int row = static_cast<int>(i) + 1;
    phgGrid->addWidget(phgLabels_[i], row, 0);
    phgGrid->addWidget(phgLists_[i], row, 1);
  }

  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addLayout(phgGrid);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(typesLabel);
  right->addWidget(types_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 3);
  layout->addLayout(right, 2);

  connect(sendPhg_, &QCheckBox::toggled, this, [this](bool on) { EnablePhg(on); });
  connect(types_, &QListWidget::itemSelectionChanged, this, [this] { EnableOverlay(); });
  EnablePhg(false);
  EnableOverlay();
}

void StationPage::EnablePhg(bool on) {
  for (std::size_t i = 0; i < kPhgDigits; ++i) {
    phgLists_[i]->setEnabled(on);
    phgLabels_[i]->setEnabled(on);
  }
}

void StationPage::EnableOverlay() {
  const QList<QListWidgetItem*> selected = types_->selectedItems();
  const bool alternate =
      !selected.isEmpty() &&
      kStationTypes[static_cast<std::size_t>(types_->row(selected.front()))].table == '\\';
  overlay_->setEnabled(alternate);
}

void StationPage::ReadSettings() {
  const SettingsStore& s = store();
  const int n = port_;

  SetMaskedText(latitude_, keys::kLatitudeField(n).Read(s), kLatitudeStart);
  SetMaskedText(longitude_, keys::kLongitudeField(n).Read(s), kLongitudeStart);
  comment_->setText(FromSetting(keys::kPositionComment(n).Read(s)));
  every_->setText(QString::number(keys::kPositionMinutes(n).ReadOr(s, kPageDefaultMinutes)));
  viaPath_->setText(FromSetting(keys::kPositionViaPath(n).Read(s)));
  overlay_->setText(FromSetting(keys::kOverlay(n).Read(s)));

  types_->clearSelection();
  types_->setCurrentItem(nullptr);
  if (const auto row = FindStationType(keys::kSymbol(n).Read(s), keys::kSymbolTable(n).Read(s))) {
    types_->setCurrentRow(static_cast<int>(*row));
  }
  EnableOverlay();

  const std::string phg = keys::kPhg(n).Read(s);
  for (std::size_t i = 0; i < kPhgDigits; ++i) {
    int index = -1;
    if (i < phg.size() && phg[i] >= '0' && phg[i] <= '9') index = phg[i] - '0';
    if (index >= phgLists_[i]->count()) index = -1;
    if (!phg.empty()) phgLists_[i]->setCurrentIndex(index);
  }
  // The stored switch is shown first, then a stored PHG code decides: the
  // box is on exactly when there is a code to send.
  sendPhg_->setChecked(keys::kPhgEnable(n).Read(s));
  sendPhg_->setChecked(!phg.empty());
  EnablePhg(sendPhg_->isChecked());
}

std::optional<PageRefusal> StationPage::Validate() const {
  if (auto refusal = RefuseUnlessInt(every_)) return refusal;
  return RefuseIfLonger(overlay_, kOverlayLimit);
}

void StationPage::WriteSettings() {
  SettingsStore& s = store();
  const int n = port_;

  const StationPositionTexts position =
      ConvertStationPosition(ToSetting(latitude_->text()), ToSetting(longitude_->text()));
  keys::kLatitude(n).Write(s, position.latitude);
  keys::kLatitudeField(n).Write(s, position.latitudeField);
  keys::kLongitude(n).Write(s, position.longitude);
  keys::kLongitudeField(n).Write(s, position.longitudeField);

  keys::kPositionComment(n).Write(s, ToSetting(comment_->text()));
  keys::kPositionMinutes(n).Write(s, FieldInt(every_).value_or(0));
  keys::kPositionViaPath(n).Write(s, ToSetting(viaPath_->text()));
  keys::kOverlay(n).Write(s, ToSetting(overlay_->text()));

  // With no type chosen the stored pair stays, so the symbol and table keep
  // naming one of the listed types; a port that has none gets "Digi".
  std::size_t type = 0;
  const QList<QListWidgetItem*> selected = types_->selectedItems();
  if (!selected.isEmpty()) {
    type = static_cast<std::size_t>(types_->row(selected.front()));
  } else if (const auto stored =
                 FindStationType(keys::kSymbol(n).Read(s), keys::kSymbolTable(n).Read(s))) {
    type = *stored;
  }
  keys::kSymbolTable(n).Write(s, static_cast<unsigned char>(kStationTypes[type].table));
  keys::kSymbol(n).Write(s, static_cast<unsigned char>(kStationTypes[type].symbol));

  std::string phg;
  for (QComboBox* list : phgLists_) {
    if (list->currentIndex() < 0) {
      phg.clear();
      break;
    }
    phg.push_back(static_cast<char>('0' + list->currentIndex()));
  }
  keys::kPhg(n).Write(s, phg);
  keys::kPhgEnable(n).Write(s, sendPhg_->isChecked());

  keys::kPosLongitude(n).Write(s, position.longitude);
  keys::kPosLatitude(n).Write(s, position.latitude);
}

}  // namespace kelvarin
