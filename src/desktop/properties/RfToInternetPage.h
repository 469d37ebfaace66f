#pragma once

#include "desktop/properties/PropertyPage.h"

class QRadioButton;

namespace kelvarin {

class IgateRulesBox;

// "Port`k`::Rf To Internet": what this port gates to the APRS-IS server.
class RfToInternetPage : public PropertyPage {
  Q_OBJECT
 public:
  RfToInternetPage(SettingsStore& store, int port, QWidget* parent = nullptr);

  void WriteSettings() override;

 protected:
  void ReadSettings() override;

 private:
  int port_;
  QRadioButton* everything_ = nullptr;
  QRadioButton* digipeated_ = nullptr;
  QRadioButton* nothing_ = nullptr;
  IgateRulesBox* rules_ = nullptr;
};

}  // namespace kelvarin
