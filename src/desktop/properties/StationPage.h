#pragma once

#include <array>

#include "desktop/properties/PropertyPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kelvarin {

class MaskedLineEdit;

// "Port`k`::Station": the port's position report: where the station is, its
// symbol, the comment, how often and over which path, and the PHG code.
class StationPage : public PropertyPage {
  Q_OBJECT
 public:
  StationPage(SettingsStore& store, int port, QWidget* parent = nullptr);

  std::optional<PageRefusal> Validate() const override;
  void WriteSettings() override;

  MaskedLineEdit* Latitude() const { return latitude_; }
  MaskedLineEdit* Longitude() const { return longitude_; }
  QListWidget* StationTypes() const { return types_; }
  QComboBox* PhgList(int i) const { return phgLists_[static_cast<std::size_t>(i)]; }

 protected:
  void ReadSettings() override;

 private:
  void EnablePhg(bool on);
  void EnableOverlay();

  int port_;
  MaskedLineEdit* latitude_ = nullptr;
  MaskedLineEdit* longitude_ = nullptr;
  QListWidget* types_ = nullptr;
  QLineEdit* overlay_ = nullptr;
  QLineEdit* comment_ = nullptr;
  QLineEdit* every_ = nullptr;
  QLineEdit* viaPath_ = nullptr;
  QCheckBox* sendPhg_ = nullptr;
  std::array<QComboBox*, 4> phgLists_{};
  std::array<QLabel*, 4> phgLabels_{};
};

}  // namespace kelvarin
