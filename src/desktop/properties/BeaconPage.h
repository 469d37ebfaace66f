#pragma once

#include "desktop/properties/PropertyPage.h"

class QLineEdit;

namespace kelvarin {

// "Port`k`::Beacon": the port's text beacon.
class BeaconPage : public PropertyPage {
  Q_OBJECT
 public:
  BeaconPage(SettingsStore& store, int port, QWidget* parent = nullptr);

  std::optional<PageRefusal> Validate() const override;
  void WriteSettings() override;

 protected:
  void ReadSettings() override;

 private:
  int port_;
  QLineEdit* viaPath_ = nullptr;
  QLineEdit* text_ = nullptr;
  QLineEdit* every_ = nullptr;
};

}  // namespace kelvarin
