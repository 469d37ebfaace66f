#pragma once

#include <string>
#include <vector>

#include "desktop/properties/PropertyPage.h"
#include "digi/PortRecord.h"

class QCheckBox;
class QListWidget;
class QListWidgetItem;

namespace kelvarin {

// "Port`k`::Cross Digi": for each call (a rule name, the station's call, an
// alias or another call) the other ports its frames also go out on. The page
// keeps its own entries while it is open; the port record sees them through
// the store when the sheet closes.
class CrossDigiPage : public PropertyPage {
  Q_OBJECT
 public:
  CrossDigiPage(SettingsStore& store, int port, const std::vector<std::string>& portDescriptions,
                  QWidget* parent = nullptr);

  void WriteSettings() override;

  QListWidget* CallList() const { return calls_; }
  // One check box per engine port, in port order; the page's own is greyed.
  const std::vector<QCheckBox*>& PortBoxes() const { return ports_; }
  const std::vector<CrossPortEntry>& Entries() const { return entries_; }

 protected:
  void ReadSettings() override;

 private:
  CrossPortEntry& EntryFor(const QString& call);
  CrossPortEntry* FindEntry(const QString& call);
  void ShowCall(QListWidgetItem* item);
  void PortsChanged();
  void AddAlias();
  void DeleteAlias();
  int PortCount() const;

  int port_;
  QListWidget* calls_ = nullptr;
  std::vector<QCheckBox*> ports_;
  std::vector<CrossPortEntry> entries_;
  bool updatingPorts_ = false;
};

}  // namespace kelvarin
