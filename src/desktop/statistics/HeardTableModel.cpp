#include "desktop/statistics/HeardTableModel.h"

#include <QDateTime>
#include <algorithm>
#include <cctype>
#include <compare>
#include <functional>
#include <string_view>
#include <tuple>

#include "base/Utf8.h"

namespace kelvarin {

namespace {

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Where each station of the new order stands, found by its call and list:
// an open-addressing table of row numbers over the sorted rows (a refresh
// looks up every row shown, so this must not cost an allocation a row).
class PlaceIndex {
 public:
  explicit PlaceIndex(const std::vector<const HeardRow*>& rows) : rows_(rows) {
    std::size_t size = 16;
    while (size < rows.size() * 2) size <<= 1;
    slots_.assign(size, -1);
    mask_ = size - 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::size_t slot = Hash(*rows[i]) & mask_;
      while (slots_[slot] >= 0) slot = (slot + 1) & mask_;
      slots_[slot] = static_cast<int>(i);
    }
  }
  // The row of `row`'s station in the new order, -1 when it is not there.
  int Find(const HeardRow& row) const {
    for (std::size_t slot = Hash(row) & mask_; slots_[slot] >= 0; slot = (slot + 1) & mask_) {
      const HeardRow& there = *rows_[static_cast<std::size_t>(slots_[slot])];
      if (there.list == row.list && there.entry.call == row.entry.call) return slots_[slot];
    }
    return -1;
  }

 private:
  static std::size_t Hash(const HeardRow& row) {
    return std::hash<std::string_view>{}(row.entry.call) ^ (row.list * 0x9E3779B97F4A7C15u);
  }
  const std::vector<const HeardRow*>& rows_;
  std::vector<int> slots_;
  std::size_t mask_ = 0;
};

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

HeardTableModel::HeardTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void HeardTableModel::SetListNames(std::vector<QString> names) {
  if (names == listNames_) return;
  listNames_ = std::move(names);
  if (!shown_.empty()) {
    emit dataChanged(index(0, kPort), index(rowCount() - 1, kPort));
  }
}

void HeardTableModel::SetRows(std::vector<HeardRow> rows) {
  all_ = std::move(rows);
  Rebuild();
}

void HeardTableModel::SetFilter(const QString& text) {
  std::string filter = text.trimmed().toLatin1().toStdString();
  std::transform(filter.begin(), filter.end(), filter.begin(), Upper);
  if (filter == filter_) return;
  filter_ = std::move(filter);
  Rebuild();
}

void HeardTableModel::SetNow(std::int64_t nowMs) { nowMs_ = nowMs; }

void HeardTableModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= kColumnCount) return;
  sortColumn_ = column;
  sortOrder_ = order;
  Rebuild();
}

bool HeardTableModel::Accepts(const HeardRow& row) const {
  if (filter_.empty()) return true;
  const std::string& call = row.entry.call;
  return std::search(call.begin(), call.end(), filter_.begin(), filter_.end(),
                     [](char a, char b) { return Upper(a) == b; }) != call.end();
}

bool HeardTableModel::Before(const HeardRow& a, const HeardRow& b) const {
  const HeardEntry& x = a.entry;
  const HeardEntry& y = b.entry;
  std::strong_ordering order = std::strong_ordering::equal;
  switch (sortColumn_) {
    case kCall:
      order = x.call <=> y.call;
      break;
    case kPort:
      order = a.list <=> b.list;
      break;
    case kLastHeard:
      order = x.lastMs <=> y.lastMs;
      break;
    case kCount:
      order = x.count <=> y.count;
      break;
    case kDirectVia:
      // Direct first, then by the digipeater's call.
      order = std::tie(y.direct, x.via) <=> std::tie(x.direct, y.via);
      break;
    case kLastPath:
      order = x.path <=> y.path;
      break;
    default:
      break;
  }
  if (order != 0) return sortOrder_ == Qt::AscendingOrder ? order < 0 : order > 0;
  // Stations alike in the sorted column stay in call order either way, so
  // rows do not swap places from one tick to the next.
  return std::tie(x.call, a.list) < std::tie(y.call, b.list);
}

std::vector<const HeardRow*> HeardTableModel::SortedShown() const {
  // A numeric column is compared from a copy of its value beside the row,
  // so sorting ten thousand rows reads the rows themselves only on a tie.
  struct Ranked {
    std::int64_t key;
    const HeardRow* row;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(all_.size());
  for (const HeardRow& row : all_) {
    if (!Accepts(row)) continue;
    std::int64_t key = 0;
    if (sortColumn_ == kPort) key = static_cast<std::int64_t>(row.list);
    if (sortColumn_ == kLastHeard) key = row.entry.lastMs;
    if (sortColumn_ == kCount) key = static_cast<std::int64_t>(row.entry.count);
    ranked.push_back({key, &row});
  }
  const bool ascending = sortOrder_ == Qt::AscendingOrder;
  std::sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) {
    if (a.key != b.key) return ascending ? a.key < b.key : a.key > b.key;
    return Before(*a.row, *b.row);
  });
  std::vector<const HeardRow*> rows;
  rows.reserve(ranked.size());
  for (const Ranked& r : ranked) rows.push_back(r.row);
  return rows;
}

void HeardTableModel::Rebuild() {
  const std::vector<const HeardRow*> target = SortedShown();
  const PlaceIndex targetRow(target);

  // Stations no longer shown leave first, each run of neighbouring rows in
  // one removal, from the bottom up so the rows above keep their numbers.
  std::vector<int> placeOf(shown_.size());
  for (std::size_t i = 0; i < shown_.size(); ++i) placeOf[i] = targetRow.Find(shown_[i]);
  int runEnd = -1;
  for (int i = static_cast<int>(shown_.size()); i-- > 0;) {
    const bool gone = placeOf[static_cast<std::size_t>(i)] < 0;
    if (gone && runEnd < 0) runEnd = i;
    if ((!gone || i == 0) && runEnd >= 0) {
      const int first = gone ? i : i + 1;
      beginRemoveRows({}, first, runEnd);
      shown_.erase(shown_.begin() + first, shown_.begin() + runEnd + 1);
      placeOf.erase(placeOf.begin() + first, placeOf.begin() + runEnd + 1);
      endRemoveRows();
      runEnd = -1;
    }
  }

  // New stations join at the bottom; the reordering below puts them in place.
  std::vector<bool> present(target.size(), false);
  for (int place : placeOf) present[static_cast<std::size_t>(place)] = true;
  std::vector<int> joining;
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (!present[i]) joining.push_back(static_cast<int>(i));
  }
  if (!joining.empty()) {
    const int first = static_cast<int>(shown_.size());
    beginInsertRows({}, first, first + static_cast<int>(joining.size()) - 1);
    for (int place : joining) {
      shown_.push_back(*target[static_cast<std::size_t>(place)]);
      placeOf.push_back(place);
    }
    endInsertRows();
  }

  // The same stations now; in a new order, the views carry their selection
  // and current row along. Assigning over the rows reuses their texts' room.
  bool reordered = false;
  for (std::size_t i = 0; i < placeOf.size() && !reordered; ++i) {
    reordered = placeOf[i] != static_cast<int>(i);
  }
  if (reordered) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from) {
      to << index(placeOf[static_cast<std::size_t>(old.row())], old.column());
    }
    changePersistentIndexList(from, to);
  }
  for (std::size_t i = 0; i < target.size(); ++i) shown_[i] = *target[i];
  if (reordered) emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  if (!shown_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

int HeardTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int HeardTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QString HeardTableModel::LastHeardText(std::int64_t ms) const {
  const QDateTime when = QDateTime::fromMSecsSinceEpoch(ms);
  // Local time; the date only for a station not heard today.
  if (when.date() == QDateTime::fromMSecsSinceEpoch(nowMs_).date()) {
    return when.toString(QStringLiteral("HH:mm:ss"));
  }
  return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariant HeardTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const HeardRow& row = shown_[static_cast<std::size_t>(index.row())];
  const HeardEntry& entry = row.entry;
  if (role == Qt::TextAlignmentRole) {
    return index.column() == kCount ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
  }
  if (role == Qt::ToolTipRole) {
    QString tip = tr("first heard %1").arg(LastHeardText(entry.firstMs));
    if (entry.limited > 0) {
      tip += QLatin1Char('\n') + tr("held back by a rate limit %1 times, last at %2")
                                     .arg(entry.limited)
                                     .arg(LastHeardText(entry.lastLimitedMs));
    }
    if (!entry.position.empty()) {
      tip += QLatin1Char('\n') + QString::fromStdString(DisplayAsUtf8(entry.position));
    }
    return tip;
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kCall:
      return Latin1(entry.call);
    case kPort:
      return row.list < listNames_.size() ? listNames_[row.list]
                                          : QStringLiteral("Port%1").arg(row.list + 1);
    case kLastHeard:
      return LastHeardText(entry.lastMs);
    case kCount:
      return QString::number(entry.count);
    case kDirectVia:
      if (entry.direct) return tr("direct");
      return entry.via.empty() ? tr("via a digipeater") : tr("via %1").arg(Latin1(entry.via));
    case kLastPath:
      return Latin1(entry.path);
    default:
      return {};
  }
}

QVariant HeardTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  // The first click on "Last heard" or "Count" puts the latest or the
  // busiest station on top: what an operator looks for there.
  if (role == Qt::InitialSortOrderRole) {
    return section == kLastHeard || section == kCount ? Qt::DescendingOrder : Qt::AscendingOrder;
  }
  if (role != Qt::DisplayRole) return {};
  static const char* const kTitles[kColumnCount] = {"Call",  "Port",       "Last heard",
                                                    "Count", "Direct/via", "Last path"};
  return section >= 0 && section < kColumnCount ? tr(kTitles[section]) : QVariant();
}

}  // namespace kelvarin
