#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "base/MonitorSink.h"

class QStackedWidget;

namespace kelvarin {

class MonitorView;
class SettingsStore;
class MonitorTabBar;

// The tab strip and the monitors below it. Monitor numbers are positions:
// 0 "All", 1 "GateWay", 2 + port index; tab n shows monitor n. This is
// where the station's monitor texts land in the desktop program.
class MonitorArea : public QWidget, public MonitorSink {
  Q_OBJECT

 public:
  explicit MonitorArea(SettingsStore& store, QWidget* parent = nullptr);

  // Makes "All" and "GateWay" and selects "All".
  void CreateFixedMonitors();
  // Adds the next monitor with its tab; returns its number. Each pane reads
  // its colours, font and limits now.
  int AddMonitor(const QString& tabText, int portIndex);
  // One monitor per port from `firstNewPort` on that has none yet.
  void AddPortMonitors(const std::vector<std::string>& portNames, int firstNewPort);

  void ShowMonitorText(int monitor, MonitorPane pane, std::string_view text, char kind) override;

  int monitorCount() const { return static_cast<int>(monitors_.size()); }
  MonitorView* monitor(int number) const;
  MonitorView* currentMonitor() const;
  MonitorTabBar& tabs() const { return *tabs_; }

 private:
  void OnTabChanged(int index);

  SettingsStore& store_;
  MonitorTabBar* tabs_;
  QStackedWidget* stack_;
  std::vector<MonitorView*> monitors_;
};

}  // namespace kelvarin
