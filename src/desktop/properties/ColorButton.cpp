#include "desktop/properties/ColorButton.h"

#include <QColorDialog>
#include <QMenu>
#include <QPixmap>

#include "monitor/ColorRef.h"

namespace kelvarin {

namespace {

// The palette offered first: the 16 standard window colours and four more
// that monitors often use.
constexpr std::uint32_t kPalette[20] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
    0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF,
    0xFFFF00, 0xFFFFFF, 0x004080, 0x408000, 0x804000, 0xFF8080,
};
constexpr int kSwatchSize = 16;

QIcon Swatch(std::uint32_t colorRef) {
  QPixmap pixmap(kSwatchSize, kSwatchSize);
  pixmap.fill(ColorFromColorRef(colorRef));
  return QIcon(pixmap);
}

}  // namespace

ColorButton::ColorButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  auto* menu = new QMenu(this);
  for (std::uint32_t colorRef : kPalette) {
    QAction* action = menu->addAction(Swatch(colorRef), QString());
    action->setToolTip(ColorFromColorRef(colorRef).name());
    connect(action, &QAction::triggered, this, [this, colorRef] { SetColorRef(colorRef); });
  }
  menu->addSeparator();
  connect(menu->addAction(QStringLiteral("Other...")), &QAction::triggered, this, [this] {
    const QColor chosen = QColorDialog::getColor(ColorFromColorRef(colorRef_), this);
    if (chosen.isValid()) SetColorRef(ColorRefFromColor(chosen));
  });
  setMenu(menu);
  SetColorRef(0);
}

void ColorButton::SetColorRef(std::uint32_t colorRef) {
  colorRef_ = colorRef & 0xFFFFFF;
  setIcon(Swatch(colorRef_));
}

}  // namespace kelvarin
