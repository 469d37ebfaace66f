#pragma once

#include "app/properties/PropertyPage.h"

namespace kelvarin {

// "APRS Server::RF To Internet": gating to the server is chosen per radio
// port, so this page only says where.
class PrpertiesServerRF2I : public PropertyPage {
  Q_OBJECT
 public:
  explicit PrpertiesServerRF2I(SettingsStore& store, QWidget* parent = nullptr);
  void WriteSettings() override {}

 protected:
  void ReadSettings() override {}
};

}  // namespace kelvarin
