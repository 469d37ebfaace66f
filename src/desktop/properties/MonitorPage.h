#pragma once

#include "desktop/properties/PropertyPage.h"

namespace kelvarin {

class ColorButton;

// "Monitor": the colours of monitor panes and their font. Panes read them
// when they are made, so a change shows in panes made afterwards.
class MonitorPage : public PropertyPage {
  Q_OBJECT
 public:
  explicit MonitorPage(SettingsStore& store, QWidget* parent = nullptr);

  void WriteSettings() override;

  ColorButton* MyColor() const { return myColor_; }
  ColorButton* HeaderColor() const { return headColor_; }
  ColorButton* TransmitColor() const { return txColor_; }

 protected:
  void ReadSettings() override;

 private:
  void ChooseFont();

  ColorButton* myColor_ = nullptr;
  ColorButton* headColor_ = nullptr;
  ColorButton* txColor_ = nullptr;
};

}  // namespace kelvarin
