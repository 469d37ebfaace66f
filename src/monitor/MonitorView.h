#pragma once

#include <QSplitter>
#include <array>

#include "base/MonitorSink.h"

namespace kelvarin {

class MonitorTerminal;
class SettingsStore;
struct MonitorStyle;

// One monitor: traffic heard above, what this station sends below. Its pane
// heights come from PANESIZE1-m / PANESIZE2-m when it is made and go back
// there when it is destroyed.
class MonitorView : public QSplitter {
  Q_OBJECT

 public:
  // `portIndex` is -1 for the "All" and "GateWay" monitors.
  MonitorView(SettingsStore& store, const MonitorStyle& style, int monitorNumber, int portIndex,
              const QString& name, QWidget* parent = nullptr);
  ~MonitorView() override;

  MonitorTerminal& pane(MonitorPane which) const { return *panes_[static_cast<int>(which)]; }
  int monitorNumber() const { return monitorNumber_; }
  int portIndex() const { return portIndex_; }

  void LoadPaneSizes();
  void SavePaneSizes();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  SettingsStore& store_;
  int monitorNumber_;
  int portIndex_;
  std::array<MonitorTerminal*, 2> panes_{};
  // The stored heights, applied once the splitter has its real height; a
  // monitor that was never shown gives them back unchanged.
  QList<int> paneSizes_;
  bool laidOut_ = false;
};

}  // namespace kelvarin
