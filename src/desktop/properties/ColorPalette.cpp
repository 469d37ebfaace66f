#include "desktop/properties/ColorPalette.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "monitor/ColorRef.h"

namespace kelvarin {

namespace {

struct Swatch {
  std::uint32_t colorRef;  // 0x00BBGGRR
  const char* name;
};

// The 16 standard window colours and four more that monitors often use.
constexpr Swatch kPalette[ColorPalette::kSwatchCount] = {
    {0x000000, "Black"}, {0x000080, "Maroon"},    {0x008000, "Green"},     {0x008080, "Olive"},
    {0x800000, "Navy"},  {0x800080, "Purple"},    {0x808000, "Teal"},      {0xC0C0C0, "Silver"},
    {0x808080, "Grey"},  {0x0000FF, "Red"},       {0x00FF00, "Lime"},      {0x00FFFF, "Yellow"},
    {0xFF0000, "Blue"},  {0xFF00FF, "Fuchsia"},   {0xFFFF00, "Aqua"},      {0xFFFFFF, "White"},
    {0x004080, "Brown"}, {0x408000, "Sea Green"}, {0x804000, "Dark Blue"}, {0xFF8080, "Light Blue"},
};
constexpr int kColumns = 5;
constexpr int kSwatchSize = 24;

QIcon SwatchIcon(std::uint32_t colorRef) {
  QPixmap pixmap(kSwatchSize, kSwatchSize);
  pixmap.fill(ColorFromColorRef(colorRef));
  return QIcon(pixmap);
}

}  // namespace

ColorPalette::ColorPalette(const QString& title, std::uint32_t current, QWidget* parent)
    : QDialog(parent), chosen_(current) {
  setWindowTitle(title);
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  // In a group the arrow keys move between the swatches as they lie in the grid.
  auto* group = new QButtonGroup(this);
  QPushButton* focus = nullptr;
  for (int i = 0; i < kSwatchCount; ++i) {
    const Swatch& swatch = kPalette[i];
    const QString name = QString::fromLatin1(swatch.name);
    auto* button = new QPushButton(this);
    button->setIcon(SwatchIcon(swatch.colorRef));
    button->setIconSize(QSize(kSwatchSize, kSwatchSize));
    button->setAutoDefault(false);
    button->setAccessibleName(name);
    button->setToolTip(
        QStringLiteral("%1 (%2)").arg(name, ColorFromColorRef(swatch.colorRef).name()));
    group->addButton(button);
    grid->addWidget(button, i / kColumns, i % kColumns);
    connect(button, &QPushButton::clicked, this, [this, swatch] { Pick(swatch.colorRef); });
    if (!focus || swatch.colorRef == (current & 0xFFFFFF)) focus = button;
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  QPushButton* other = buttons->addButton(QStringLiteral("Other..."), QDialogButtonBox::ActionRole);
  connect(other, &QPushButton::clicked, this, &ColorPalette::PickOther);
  connect(buttons, &QDialogButtonBox::rejected, this, &ColorPalette::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  // The current colour has the focus, so Enter keeps it.
  focus->setFocus();
}

void ColorPalette::Pick(std::uint32_t colorRef) {
  chosen_ = colorRef & 0xFFFFFF;
  accept();
}

void ColorPalette::PickOther() {
  const QColor color = QColorDialog::getColor(ColorFromColorRef(chosen_), this, windowTitle());
  if (color.isValid()) Pick(ColorRefFromColor(color));
}

std::optional<std::uint32_t> ColorPalette::Choose(QWidget* parent, const QString& title,
                                                  std::uint32_t current) {
  ColorPalette palette(title, current, parent);
  if (palette.exec() != QDialog::Accepted) return std::nullopt;
  return palette.Chosen();
}

}  // namespace kelvarin
