#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvarin {

class PropertyPage;
class SettingsStore;

// The modal "Properties" sheet: a tree of page titles on the left, the chosen
// page on the right. It holds no settings itself; its pages read and write
// the store. Made anew for each opening, with the per-port pages of the
// ports the engine has reported (`portDescriptions`, in port order).
class PropertySheet : public QDialog {
  Q_OBJECT
 public:
  PropertySheet(SettingsStore& store, const std::vector<std::string>& portDescriptions,
                  QWidget* parent = nullptr);

  // Adds a page under its title; "A::B" puts page B under tree node A.
  void AddPage(const QString& title, PropertyPage* page);

  // Shows the page or node of that title path ("Port1::Digi"); false when
  // there is none.
  bool SelectTitle(const QString& title);
  // The page of that title path, or none.
  PropertyPage* Page(const QString& title) const;
  PropertyPage* CurrentPage() const;
  QTreeWidget* Tree() const { return tree_; }
  QLabel* EmptyPageText() const { return emptyText_; }

  // Confirms: every shown page is checked, then every shown page writes. A
  // refusal keeps the sheet open on the refusing page.
  void accept() override;

 private:
  QTreeWidgetItem* FindOrAddNode(QTreeWidgetItem* parent, const QString& text);
  QTreeWidgetItem* FindItem(const QString& title) const;
  void ShowItem(QTreeWidgetItem* item);

  QTreeWidget* tree_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QLabel* emptyText_ = nullptr;
  std::vector<PropertyPage*> pages_;  // in the order they were added
};

// The "Properties..." command: runs the sheet modally and then, confirmed or
// cancelled, calls `afterClose` (the station reloads every port record and
// the Internet to RF settings there). Returns the dialog's result.
int OpenProperties(QWidget* parent, SettingsStore& store,
                   const std::vector<std::string>& portDescriptions,
                   const std::function<void()>& afterClose);

}  // namespace kelvarin
