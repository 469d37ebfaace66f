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
#include "desktop/properties/PageFields.h"
#include "beacon/StationPosition.h"
#include "beacon/StationTypes.h"
#include "digi/DigiKeys.h"
#include "toolkit/MaskedLineEdit.h"

namespace kelvarin {

namespace {

const QString kLatitudeMask = QStringLiteral("[NS] [0-9][0-9]\u00B0[0-9][0-9].[0-9][0-9]'");
const QString kLongitudeMask = QStringLiteral("[WE] [0-9][0-9][0-9]\u00B0[0-9][0-9].[0-9][0-9]'");
const QString kLatitudeStart = QStringLiteral("N 00\u00B000.00'");
const QString kLongitudeStart = QStringLiteral("E 000\u00B000.00'");

constexpr std::string_view kDefaultFieldText = "0.0";
constexpr std::string_view kDefaultComment = "TQVtracker";
constexpr int kDefaultSymbol = 12;
constexpr int kDefaultTable = 0;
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
  auto text = [&s, this](std::string_view name, std::string_view def) {
    return s.GetProfileString(kSettingsSection, PortKey(name, port_), def);
  };
  auto number = [&s, this](std::string_view name, int def) {
    return s.GetProfileInt(kSettingsSection, PortKey(name, port_), def);
  };

  SetMaskedText(latitude_, text("LATITUDET", kDefaultFieldText), kLatitudeStart);
  SetMaskedText(longitude_, text("LONGITUDET", kDefaultFieldText), kLongitudeStart);
  comment_->setText(FromSetting(text("POSTEXT", kDefaultComment)));
  // The page starts with timed reports off, unlike a port loaded without the key.
  every_->setText(QString::number(number("POSEVERY", 0)));
  viaPath_->setText(FromSetting(text("POSVIA", "")));
  overlay_->setText(FromSetting(text("POSSYMBOL", "")));

  types_->clearSelection();
  types_->setCurrentItem(nullptr);
  if (const auto row = FindStationType(number("POSICON", kDefaultSymbol),
                                       number("POSICONTABLE", kDefaultTable))) {
    types_->setCurrentRow(static_cast<int>(*row));
  }
  EnableOverlay();

  const std::string phg = text("PHG", "");
  for (std::size_t i = 0; i < kPhgDigits; ++i) {
    int index = -1;
    if (i < phg.size() && phg[i] >= '0' && phg[i] <= '9') index = phg[i] - '0';
    if (index >= phgLists_[i]->count()) index = -1;
    if (!phg.empty()) phgLists_[i]->setCurrentIndex(index);
  }
  // The stored switch is shown first, then a stored PHG code decides: the
  // box is on exactly when there is a code to send.
  sendPhg_->setChecked(number("PHGENABLE", 0) != 0);
  sendPhg_->setChecked(!phg.empty());
  EnablePhg(sendPhg_->isChecked());
}

std::optional<PageRefusal> StationPage::Validate() const {
  if (auto refusal = RefuseUnlessInt(every_)) return refusal;
  return RefuseIfLonger(overlay_, kOverlayLimit);
}

void StationPage::WriteSettings() {
  SettingsStore& s = store();
  auto writeText = [&s, this](std::string_view name, const std::string& value) {
    s.WriteProfileString(kSettingsSection, PortKey(name, port_), value);
  };
  auto writeInt = [&s, this](std::string_view name, int value) {
    s.WriteProfileInt(kSettingsSection, PortKey(name, port_), value);
  };

  const StationPositionTexts position =
      ConvertStationPosition(ToSetting(latitude_->text()), ToSetting(longitude_->text()));
  writeText("LATITUDE", position.latitude);
  writeText("LATITUDET", position.latitudeField);
  writeText("LONGITUDE", position.longitude);
  writeText("LONGITUDET", position.longitudeField);

  writeText("POSTEXT", ToSetting(comment_->text()));
  writeInt("POSEVERY", FieldInt(every_).value_or(0));
  writeText("POSVIA", ToSetting(viaPath_->text()));
  writeText("POSSYMBOL", ToSetting(overlay_->text()));

  // With no type chosen the stored pair stays, so the symbol and table keep
  // naming one of the listed types; a port that has none gets "Digi".
  std::size_t type = 0;
  const QList<QListWidgetItem*> selected = types_->selectedItems();
  if (!selected.isEmpty()) {
    type = static_cast<std::size_t>(types_->row(selected.front()));
  } else if (const auto stored = FindStationType(
                 s.GetProfileInt(kSettingsSection, PortKey("POSICON", port_), kDefaultSymbol),
                 s.GetProfileInt(kSettingsSection, PortKey("POSICONTABLE", port_),
                                 kDefaultTable))) {
    type = *stored;
  }
  writeInt("POSICONTABLE", static_cast<unsigned char>(kStationTypes[type].table));
  writeInt("POSICON", static_cast<unsigned char>(kStationTypes[type].symbol));

  std::string phg;
  for (QComboBox* list : phgLists_) {
    if (list->currentIndex() < 0) {
      phg.clear();
      break;
    }
    phg.push_back(static_cast<char>('0' + list->currentIndex()));
  }
  writeText("PHG", phg);
  writeInt("PHGENABLE", sendPhg_->isChecked() ? 1 : 0);

  writeText("POSLONGITUDE", position.longitude);
  writeText("POSLATITUDE", position.latitude);
}

}  // namespace kelvarin
