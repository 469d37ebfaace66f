#pragma once

#include <vector>

#include "desktop/properties/PropertyPage.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kelvarin {

// "Port`k`::Digi": the station's call, aliases and digipeating rules on one
// radio port.
class DigiPage : public PropertyPage {
  Q_OBJECT
 public:
  DigiPage(SettingsStore& store, int port, QWidget* parent = nullptr);

  std::optional<PageRefusal> Validate() const override;
  void WriteSettings() override;

 protected:
  void ReadSettings() override;

 private:
  void EnableForDigi();
  void NewWidenN();
  void AddAlias();
  void DeleteAlias();

  int port_;
  QLineEdit* digiCall_ = nullptr;
  QCheckBox* enableDigi_ = nullptr;
  QCheckBox* relay_ = nullptr;
  QCheckBox* relaySub_ = nullptr;
  QCheckBox* wide_ = nullptr;
  QCheckBox* wideSub_ = nullptr;
  QCheckBox* trace_ = nullptr;
  QCheckBox* traceSub_ = nullptr;
  QCheckBox* traceN_ = nullptr;
  QCheckBox* wideN_ = nullptr;
  QCheckBox* wideNAsTraceN_ = nullptr;
  QLineEdit* wideNLimit_ = nullptr;
  QLineEdit* dupeTime_ = nullptr;
  QLineEdit* maxHops_ = nullptr;
  QListWidget* aliases_ = nullptr;
  QPushButton* addAlias_ = nullptr;
  QPushButton* deleteAlias_ = nullptr;
  QPushButton* newWidenN_ = nullptr;
};

}  // namespace kelvarin
