#pragma once

#include <QDialog>
#include <cstddef>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;

namespace kelvarin {

class CounterTableModel;
class HeardTableModel;
class Station;

// "Station Statistics": the station's counters per port and everything it
// has heard, brought up to date with each tick of the station while the
// window is open. It does not block the main window; the main window keeps
// one and shows it again on each request.
class StationStatisticsWindow : public QDialog {
  Q_OBJECT

 public:
  explicit StationStatisticsWindow(Station& station, QWidget* parent = nullptr);

  // Reads the station again: the link state and the counters always, the
  // heard lists while their tab is the one on show (they are the costly part).
  void Refresh();

  QTabWidget& tabs() { return *tabs_; }
  QTableView& counterView() { return *counterView_; }
  QTableView& heardView() { return *heardView_; }
  QLineEdit& callFilter() { return *callFilter_; }
  QCheckBox& showZeroCounters() { return *showZero_; }
  QLabel& aprsState() { return *aprsState_; }
  HeardTableModel& heardModel() { return *heardModel_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* MakeCountersTab();
  QWidget* MakeHeardTab();
  void RefreshCounters();
  void RefreshHeard();
  void ShowHeardCount();

  Station& station_;
  QLabel* aprsState_;
  QTabWidget* tabs_;
  CounterTableModel* counterModel_;
  QSortFilterProxyModel* counterRows_;
  QCheckBox* showZero_ = nullptr;
  QTableView* counterView_ = nullptr;
  HeardTableModel* heardModel_;
  QLineEdit* callFilter_ = nullptr;
  QLabel* heardCount_ = nullptr;
  std::size_t heardTotal_ = 0;
  QTableView* heardView_ = nullptr;
};

}  // namespace kelvarin
