#pragma once

#include "desktop/properties/PropertyPage.h"

class QLineEdit;

namespace kelvarin {

// "Packet Engine": where the packet engine is reached. The values are used at
// the next connection to the engine.
class EnginePage : public PropertyPage {
  Q_OBJECT
 public:
  explicit EnginePage(SettingsStore& store, QWidget* parent = nullptr);

  std::optional<PageRefusal> Validate() const override;
  void WriteSettings() override;

 protected:
  void ReadSettings() override;

 private:
  QLineEdit* computerName_ = nullptr;
  QLineEdit* port_ = nullptr;
};

}  // namespace kelvarin
