#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

namespace kelvarin {

// The palette behind a colour button: 20 colour swatches and "Other..." for
// the full colour dialog. It is an ordinary dialog rather than a pop-up menu
// so that screen readers list it while it is open; every swatch is a button
// named after its colour, reached with Tab or the arrow keys and chosen with
// Space or Enter. Colours are in the stored form 0x00BBGGRR.
class ColorPalette : public QDialog {
  Q_OBJECT
 public:
  ColorPalette(const QString& title, std::uint32_t current, QWidget* parent = nullptr);

  // The chosen colour, once the dialog has been accepted.
  std::uint32_t Chosen() const { return chosen_; }

  // Opens the palette modally; nothing when it was cancelled.
  static std::optional<std::uint32_t> Choose(QWidget* parent, const QString& title,
                                             std::uint32_t current);

  static constexpr int kSwatchCount = 20;

 private:
  void Pick(std::uint32_t colorRef);
  void PickOther();

  std::uint32_t chosen_;
};

}  // namespace kelvarin
