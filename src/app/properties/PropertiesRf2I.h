#pragma once

#include "app/properties/PropertyPage.h"

class QRadioButton;

namespace kelvarin {

// "Port`k`::Rf To Internet": what this port gates to the APRS-IS server.
class PropertiesRf2I : public PropertyPage {
  Q_OBJECT
 public:
  PropertiesRf2I(SettingsStore& store, int port, QWidget* parent = nullptr);

  void WriteSettings() override;

 protected:
  void ReadSettings() override;

 private:
  int port_;
  QRadioButton* everything_ = nullptr;
  QRadioButton* digipeated_ = nullptr;
  QRadioButton* nothing_ = nullptr;
};

}  // namespace kelvarin
