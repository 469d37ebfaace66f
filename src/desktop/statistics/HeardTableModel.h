#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "station/HeardList.h"

namespace kelvarin {

// One station of one heard list: `list` is the port number, or the port
// count for the list of stations heard from APRS-IS.
struct HeardRow {
  std::size_t list = 0;
  HeardEntry entry;
};

// Every heard list of the station in one table, sorted by any column and
// narrowed by a call filter, refreshed once a second with thousands of rows
// per list.
//
// A refresh keeps what the operator is looking at: rows whose station left
// the lists are removed, new stations are inserted, a changed order is a
// layout change that carries the selection along, and new values are one
// dataChanged signal. Nothing resets the view unless the ports change.
class HeardTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kCall, kPort, kLastHeard, kCount, kDirectVia, kLastPath, kColumnCount };

  explicit HeardTableModel(QObject* parent = nullptr);

  // The lists' names, port by port and then APRS-IS ("Port1", ..., "APRS-IS").
  void SetListNames(std::vector<QString> names);
  // Every station of every list, in any order.
  void SetRows(std::vector<HeardRow> rows);
  // Only calls containing `text` (any case); empty for all.
  void SetFilter(const QString& text);
  // Dates are left out of "last heard" for times on this local day.
  void SetNow(std::int64_t nowMs);

  // The stations shown, in the order shown.
  const std::vector<HeardRow>& shown() const { return shown_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

 private:
  // Filters and sorts all_ and brings shown_ (and the views) to the result.
  void Rebuild();
  // The rows the filter lets through, in the order asked for.
  std::vector<const HeardRow*> SortedShown() const;
  bool Accepts(const HeardRow& row) const;
  bool Before(const HeardRow& a, const HeardRow& b) const;
  QString LastHeardText(std::int64_t ms) const;

  std::vector<QString> listNames_;
  std::vector<HeardRow> all_;
  std::vector<HeardRow> shown_;
  std::string filter_;  // upper case
  int sortColumn_ = kLastHeard;
  Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
  std::int64_t nowMs_ = 0;
};

}  // namespace kelvarin
