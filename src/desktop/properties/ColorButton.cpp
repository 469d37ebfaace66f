#include "desktop/properties/ColorButton.h"

#include <QPixmap>

#include "desktop/properties/ColorPalette.h"
#include "monitor/ColorRef.h"

namespace kelvarin {

namespace {

constexpr int kSwatchSize = 16;

QIcon Swatch(std::uint32_t colorRef) {
  QPixmap pixmap(kSwatchSize, kSwatchSize);
  pixmap.fill(ColorFromColorRef(colorRef));
  return QIcon(pixmap);
}

}  // namespace

ColorButton::ColorButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  connect(this, &QPushButton::clicked, this, [this] {
    if (const std::optional<std::uint32_t> chosen =
            ColorPalette::Choose(this, this->text().remove(QLatin1Char('&')), colorRef_)) {
      SetColorRef(*chosen);
    }
  });
  SetColorRef(0);
}

void ColorButton::SetColorRef(std::uint32_t colorRef) {
  colorRef_ = colorRef & 0xFFFFFF;
  setIcon(Swatch(colorRef_));
}

}  // namespace kelvarin
