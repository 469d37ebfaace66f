#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace kelvarin {

class SettingsStore;

// Why a page cannot be confirmed as it stands: the field to go back to and
// the message to show.
struct PageRefusal {
  QWidget* field = nullptr;
  QString message;
};

// One page of the property sheet. A page reads its keys the first time it is
// shown and writes them only when the sheet is confirmed, and only when it
// has been shown: a page the operator never opened leaves its keys alone.
class PropertyPage : public QWidget {
  Q_OBJECT
 public:
  explicit PropertyPage(SettingsStore& store, QWidget* parent = nullptr);

  // Reads the page's keys, once.
  void EnsureRead();
  bool WasShown() const { return read_; }

  // Checked for every shown page before any of them writes.
  virtual std::optional<PageRefusal> Validate() const { return std::nullopt; }
  virtual void WriteSettings() = 0;

 protected:
  virtual void ReadSettings() = 0;
  SettingsStore& store() const { return store_; }

 private:
  SettingsStore& store_;
  bool read_ = false;
};

}  // namespace kelvarin
