#pragma once

#include <QPushButton>
#include <cstdint>

namespace kelvarin {

// A button that shows a colour and lets the operator change it: clicking it
// opens the colour palette (ColorPalette). The colour is kept in the stored
// form 0x00BBGGRR.
class ColorButton : public QPushButton {
  Q_OBJECT
 public:
  explicit ColorButton(const QString& text, QWidget* parent = nullptr);

  std::uint32_t ColorRef() const { return colorRef_; }
  void SetColorRef(std::uint32_t colorRef);

 private:
  std::uint32_t colorRef_ = 0;
};

}  // namespace kelvarin
