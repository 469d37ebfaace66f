#pragma once

#include "desktop/properties/PropertyPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kelvarin {

// "Port`k`::Digi Options": the digipeater options beyond the classic rules
// (direct-only fill-in, preemptive digipeating, rate limits, APRS rules for
// APRS frames only). Everything off leaves the port as the Digi page alone
// sets it up.
class DigiOptionsPage : public PropertyPage {
  Q_OBJECT
 public:
  DigiOptionsPage(SettingsStore& store, int port, QWidget* parent = nullptr);

  std::optional<PageRefusal> Validate() const override;
  void WriteSettings() override;

 protected:
  void ReadSettings() override;

 private:
  int port_;
  QCheckBox* directOnly_ = nullptr;
  QComboBox* preempt_ = nullptr;
  QLineEdit* rateLimit_ = nullptr;
  QLineEdit* sourceRateLimit_ = nullptr;
  QCheckBox* uiOnly_ = nullptr;
};

}  // namespace kelvarin
