#pragma once

#include <string>
#include <vector>

#include "desktop/properties/PropertyPage.h"
#include "settings/SettingKey.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace kelvarin {

class IgateRulesBox;

// "APRS Server::Internet To RF": which server packets go out on radio, on
// which ports and over which path.
class InternetToRfPage : public PropertyPage {
  Q_OBJECT
 public:
  InternetToRfPage(SettingsStore& store, const std::vector<std::string>& portDescriptions,
                   QWidget* parent = nullptr);

  void WriteSettings() override;

  QListWidget* FilterList() const { return filters_; }
  QListWidget* PortList() const { return ports_; }

 protected:
  void ReadSettings() override;

 private:
  void AddFilter();
  void DeleteFilter();

  struct FlagBox {
    const BoolKey<0>* key;
    QCheckBox* box;
  };
  std::vector<FlagBox> flags_;
  QLineEdit* viaPath_ = nullptr;
  QListWidget* filters_ = nullptr;
  QListWidget* ports_ = nullptr;
  IgateRulesBox* rules_ = nullptr;
};

}  // namespace kelvarin
