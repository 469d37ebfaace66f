#include "desktop/statistics/CounterTableModel.h"

namespace kelvarin {

namespace {

constexpr int kFixedColumns = 2;

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

bool SameValues(const CounterRow& a, const CounterRow& b) {
  return a.total == b.total && a.ports == b.ports;
}

}  // namespace

CounterTableModel::CounterTableModel(QObject* parent) : QAbstractTableModel(parent) {}

bool CounterTableModel::SameShape(const std::vector<CounterRow>& rows,
                                  const std::vector<std::string>& portNames) const {
  if (rows.size() != rows_.size() || portNames != portNames_) return false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].name != rows_[i].name) return false;
  }
  return true;
}

void CounterTableModel::SetTable(std::vector<CounterRow> rows, std::vector<std::string> portNames) {
  if (!SameShape(rows, portNames)) {
    beginResetModel();
    rows_ = std::move(rows);
    portNames_ = std::move(portNames);
    endResetModel();
    return;
  }
  // One signal for the span of rows that changed: most ticks change a few
  // counters near each other, and a view repaints a span as cheaply as a row.
  int first = -1;
  int last = -1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (SameValues(rows[i], rows_[i])) continue;
    if (first < 0) first = static_cast<int>(i);
    last = static_cast<int>(i);
    rows_[i] = std::move(rows[i]);
  }
  if (first >= 0) emit dataChanged(index(first, kStationColumn), index(last, columnCount() - 1));
}

int CounterTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CounterTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kFixedColumns + static_cast<int>(portNames_.size());
}

QVariant CounterTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const CounterRow& row = rows_[static_cast<std::size_t>(index.row())];
  const int column = index.column();
  switch (role) {
    case kNameRole:
      return Latin1(row.name);
    case kTotalRole:
      return QVariant::fromValue<qulonglong>(row.total);
    case Qt::ToolTipRole:
      return column == kCounterColumn ? Latin1(row.name) : QVariant();
    case Qt::TextAlignmentRole:
      return column == kCounterColumn ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::DisplayRole:
      break;
    default:
      return {};
  }
  if (column == kCounterColumn) return Latin1(row.label);
  if (column == kStationColumn) return QString::number(row.total);
  const auto port = static_cast<std::size_t>(column - kFixedColumns);
  // A counter of the station as a whole has no value per port: a dash
  // says so (an empty cell would read as "not counted yet").
  if (!row.perPort || port >= row.ports.size()) return QStringLiteral("-");
  return QString::number(row.ports[port]);
}

QVariant CounterTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == kCounterColumn) return tr("Counter");
  if (section == kStationColumn) return tr("Station");
  const auto port = static_cast<std::size_t>(section - kFixedColumns);
  return port < portNames_.size() ? Latin1(portNames_[port]) : QVariant();
}

}  // namespace kelvarin
