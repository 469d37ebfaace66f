#include "desktop/statistics/StationStatisticsWindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "desktop/AprsStatusText.h"
#include "desktop/statistics/CounterTableModel.h"
#include "desktop/statistics/HeardTableModel.h"
#include "station/Station.h"

namespace kelvarin {

namespace {

constexpr int kCountersTab = 0;
constexpr int kHeardTab = 1;

// Most counters stay at zero on a given station (no cross-port paths, no
// APRS-IS, ...); hiding those rows leaves what happened, and a row appears
// the moment its counter first moves.
class CountedRows : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void SetShowZero(bool show) {
    showZero_ = show;
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    if (showZero_) return true;
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    return sourceModel()->data(index, CounterTableModel::kTotalRole).toULongLong() != 0;
  }

 private:
  bool showZero_ = false;
};

// Rows one line high whatever their number; nothing is measured per row, so
// a table of ten thousand stations lays out as fast as one of ten.
void SetUpTable(QTableView& view) {
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.setSelectionMode(QAbstractItemView::SingleSelection);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view.setAlternatingRowColors(true);
  view.setWordWrap(false);
  view.setTabKeyNavigation(false);
  view.verticalHeader()->hide();
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
  view.horizontalHeader()->setStretchLastSection(true);
  view.horizontalHeader()->setHighlightSections(false);
}

}  // namespace

StationStatisticsWindow::StationStatisticsWindow(Station& station, QWidget* parent)
    : QDialog(parent),
      station_(station),
      aprsState_(new QLabel(this)),
      tabs_(new QTabWidget(this)),
      counterModel_(new CounterTableModel(this)),
      counterRows_(new CountedRows(this)),
      heardModel_(new HeardTableModel(this)) {
  setWindowTitle(tr("Station Statistics"));
  setModal(false);
  setSizeGripEnabled(true);
  resize(720, 480);

  aprsState_->setObjectName(QStringLiteral("aprsState"));
  aprsState_->setAccessibleName(tr("APRS-IS link"));
  aprsState_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  tabs_->setAccessibleName(tr("Statistics"));
  tabs_->addTab(MakeCountersTab(), tr("Counters"));
  tabs_->addTab(MakeHeardTab(), tr("Heard"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(aprsState_);
  layout->addWidget(tabs_, 1);
  layout->addWidget(buttons);
  // The keyboard starts in the table, where the arrow keys move at once.
  counterView_->setFocus();

  connect(&station_, &Station::ticked, this, [this] {
    if (isVisible()) Refresh();
  });
  connect(&station_, &Station::aprsClientChanged, this,
          [this] { aprsState_->setText(AprsStatusText(station_)); });
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
    if (tab == kHeardTab && isVisible()) RefreshHeard();
  });
}

QWidget* StationStatisticsWindow::MakeCountersTab() {
  auto* page = new QWidget(tabs_);
  showZero_ = new QCheckBox(tr("Show counters that are still &zero"), page);
  counterRows_->setSourceModel(counterModel_);
  counterRows_->setDynamicSortFilter(true);
  counterView_ = new QTableView(page);
  counterView_->setObjectName(QStringLiteral("counterView"));
  counterView_->setAccessibleName(tr("Counters"));
  counterView_->setModel(counterRows_);
  SetUpTable(*counterView_);
  counterView_->horizontalHeader()->setStretchLastSection(false);
  // The column of labels fits them; the ports share what is left.
  connect(counterModel_, &QAbstractItemModel::modelReset, counterView_,
          [this] { counterView_->resizeColumnsToContents(); });
  connect(showZero_, &QCheckBox::toggled, this,
          [this](bool show) { static_cast<CountedRows*>(counterRows_)->SetShowZero(show); });

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(showZero_);
  layout->addWidget(counterView_, 1);
  return page;
}

QWidget* StationStatisticsWindow::MakeHeardTab() {
  auto* page = new QWidget(tabs_);
  auto* filterLabel = new QLabel(tr("&Call:"), page);
  callFilter_ = new QLineEdit(page);
  callFilter_->setObjectName(QStringLiteral("callFilter"));
  callFilter_->setClearButtonEnabled(true);
  // The clear button is a tool button of the field's own, without a text.
  for (QToolButton* button : callFilter_->findChildren<QToolButton*>()) {
    button->setAccessibleName(tr("Clear"));
  }
  callFilter_->setPlaceholderText(tr("part of a call"));
  filterLabel->setBuddy(callFilter_);
  heardCount_ = new QLabel(page);
  heardCount_->setObjectName(QStringLiteral("heardCount"));

  heardView_ = new QTableView(page);
  heardView_->setObjectName(QStringLiteral("heardView"));
  heardView_->setAccessibleName(tr("Heard stations"));
  heardView_->setModel(heardModel_);
  SetUpTable(*heardView_);
  const QFontMetrics metrics = heardView_->fontMetrics();
  const int pad = 2 * metrics.averageCharWidth();
  const char* const kSamples[] = {"WWWWWW-15", "APRS-IS", "2026-12-31 23:59:59", "999999",
                                  "via WWWWWW-15"};
  for (int column = 0; column < static_cast<int>(std::size(kSamples)); ++column) {
    heardView_->setColumnWidth(
        column, metrics.horizontalAdvance(QString::fromLatin1(kSamples[column])) + pad);
  }
  heardView_->setSortingEnabled(true);
  heardView_->sortByColumn(HeardTableModel::kLastHeard, Qt::DescendingOrder);

  connect(callFilter_, &QLineEdit::textChanged, this, [this](const QString& text) {
    heardModel_->SetFilter(text);
    ShowHeardCount();
  });

  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(filterLabel);
  filterRow->addWidget(callFilter_, 1);
  filterRow->addWidget(heardCount_);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(filterRow);
  layout->addWidget(heardView_, 1);
  return page;
}

void StationStatisticsWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Refresh();
}

void StationStatisticsWindow::Refresh() {
  aprsState_->setText(AprsStatusText(station_));
  RefreshCounters();
  if (tabs_->currentIndex() == kHeardTab) RefreshHeard();
}

void StationStatisticsWindow::RefreshCounters() {
  const OperatorView& view = station_.core().view();
  std::vector<std::string> ports;
  for (std::size_t port = 0; port < view.portCount(); ++port) ports.push_back(view.PortName(port));
  counterModel_->SetTable(CounterTable(view.counters(), view.Now().epochMs), std::move(ports));
}

void StationStatisticsWindow::RefreshHeard() {
  const OperatorView& view = station_.core().view();
  std::vector<QString> names;
  std::vector<HeardRow> rows;
  std::size_t total = view.heardFromAprsIs().size();
  for (std::size_t port = 0; port < view.portCount(); ++port) {
    if (const HeardList* list = view.heardOnPort(port)) total += list->size();
  }
  rows.reserve(total);
  auto take = [&rows](std::size_t list, const HeardList& heard) {
    for (HeardEntry& entry : heard.Snapshot()) rows.push_back({list, std::move(entry)});
  };
  for (std::size_t port = 0; port < view.portCount(); ++port) {
    names.push_back(QString::fromStdString(view.PortName(port)));
    if (const HeardList* list = view.heardOnPort(port)) take(port, *list);
  }
  names.push_back(QStringLiteral("APRS-IS"));
  take(view.portCount(), view.heardFromAprsIs());

  heardModel_->SetNow(view.Now().epochMs);
  heardModel_->SetListNames(std::move(names));
  heardModel_->SetRows(std::move(rows));
  heardTotal_ = total;
  ShowHeardCount();
}

void StationStatisticsWindow::ShowHeardCount() {
  heardCount_->setText(tr("%1 of %2 stations").arg(heardModel_->rowCount()).arg(heardTotal_));
}

}  // namespace kelvarin
