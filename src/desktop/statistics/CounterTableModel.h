#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "station/StationCounters.h"

namespace kelvarin {

// The station's counters as a table: one row per counter in the order the
// station lists them, a "Station" column (the sum over the ports, or the
// value of a counter that belongs to the station alone) and one column per
// port. The rows only change when the ports do; a refresh with the same rows
// tells the views which rows changed and nothing more, so the selection and
// the scroll position stay where the operator left them.
class CounterTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The stable counter name ("drop_duplicate") of a row.
  static constexpr int kNameRole = Qt::UserRole;
  // The row's "Station" value as a number, whatever the column.
  static constexpr int kTotalRole = Qt::UserRole + 1;
  static constexpr int kCounterColumn = 0;
  static constexpr int kStationColumn = 1;

  explicit CounterTableModel(QObject* parent = nullptr);

  void SetTable(std::vector<CounterRow> rows, std::vector<std::string> portNames);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  bool SameShape(const std::vector<CounterRow>& rows,
                 const std::vector<std::string>& portNames) const;

  std::vector<CounterRow> rows_;
  std::vector<std::string> portNames_;
};

}  // namespace kelvarin
