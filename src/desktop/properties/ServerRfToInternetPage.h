#pragma once

#include "desktop/properties/PropertyPage.h"

namespace kelvarin {

// "APRS Server::RF To Internet": gating to the server is chosen per radio
// port, so this page only says where.
class ServerRfToInternetPage : public PropertyPage {
  Q_OBJECT
 public:
  explicit ServerRfToInternetPage(SettingsStore& store, QWidget* parent = nullptr);
  void WriteSettings() override {}

 protected:
  void ReadSettings() override {}
};

}  // namespace kelvarin
