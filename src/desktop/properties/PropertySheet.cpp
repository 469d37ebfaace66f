#include "desktop/properties/PropertySheet.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "desktop/properties/PageFields.h"
#include "desktop/properties/BeaconPage.h"
#include "desktop/properties/CrossDigiPage.h"
#include "desktop/properties/InternetToRfPage.h"
#include "desktop/properties/MonitorPage.h"
#include "desktop/properties/DigiOptionsPage.h"
#include "desktop/properties/DigiPage.h"
#include "desktop/properties/RfToInternetPage.h"
#include "desktop/properties/StationPage.h"
#include "desktop/properties/EnginePage.h"
#include "desktop/properties/ServerRfToInternetPage.h"

namespace kelvarin {

namespace {

constexpr int kPageRole = Qt::UserRole;
const QString kTitleSeparator = QStringLiteral("::");

PropertyPage* PageOf(const QTreeWidgetItem* item) {
  return item ? static_cast<PropertyPage*>(item->data(0, kPageRole).value<QObject*>()) : nullptr;
}

}  // namespace

PropertySheet::PropertySheet(SettingsStore& store,
                                 const std::vector<std::string>& portDescriptions, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Properties"));
  setModal(true);

  tree_ = new QTreeWidget(this);
  tree_->setHeaderHidden(true);
  tree_->setAccessibleName(QStringLiteral("Pages"));
  // Hidden, the column header still reaches assistive tools: not as "1".
  tree_->setHeaderLabel(QStringLiteral("Pages"));
  stack_ = new QStackedWidget(this);
  emptyText_ = new QLabel(stack_);
  emptyText_->setAlignment(Qt::AlignCenter);
  emptyText_->setWordWrap(true);
  stack_->addWidget(emptyText_);

  auto* splitter = new QSplitter(this);
  splitter->addWidget(tree_);
  splitter->addWidget(stack_);
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &PropertySheet::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PropertySheet::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addWidget(buttons);

  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { ShowItem(item); });

  AddPage(QStringLiteral("Packet Engine"), new EnginePage(store));
  AddPage(QStringLiteral("Monitor"), new MonitorPage(store));
  AddPage(QStringLiteral("APRS Server::Internet To RF"),
          new InternetToRfPage(store, portDescriptions));
  AddPage(QStringLiteral("APRS Server::RF To Internet"), new ServerRfToInternetPage(store));
  for (int port = 0; port < static_cast<int>(portDescriptions.size()); ++port) {
    const int shown = port + 1;
    AddPage(QStringLiteral("Port%1::Digi").arg(shown), new DigiPage(store, port));
    AddPage(QStringLiteral("Port%1::Station").arg(shown), new StationPage(store, port));
    AddPage(QStringLiteral("Port%1::Beacon").arg(shown), new BeaconPage(store, port));
    AddPage(QStringLiteral("Port%1::Cross Digi").arg(shown),
            new CrossDigiPage(store, port, portDescriptions));
    AddPage(QStringLiteral("Port%1::Rf To Internet").arg(shown), new RfToInternetPage(store, port));
    AddPage(QStringLiteral("Port%1::Digi Options").arg(shown), new DigiOptionsPage(store, port));
  }

  tree_->expandAll();
  tree_->setCurrentItem(tree_->topLevelItem(0));
  resize(760, 520);
}

QTreeWidgetItem* PropertySheet::FindOrAddNode(QTreeWidgetItem* parent, const QString& text) {
  const int count = parent ? parent->childCount() : tree_->topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* item = parent ? parent->child(i) : tree_->topLevelItem(i);
    if (item->text(0) == text) return item;
  }
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
  item->setText(0, text);
  return item;
}

void PropertySheet::AddPage(const QString& title, PropertyPage* page) {
  QTreeWidgetItem* item = nullptr;
  for (const QString& part : title.split(kTitleSeparator)) item = FindOrAddNode(item, part);
  page->setParent(stack_);
  stack_->addWidget(page);
  item->setData(0, kPageRole, QVariant::fromValue<QObject*>(page));
  pages_.push_back(page);
}

QTreeWidgetItem* PropertySheet::FindItem(const QString& title) const {
  QTreeWidgetItem* found = nullptr;
  for (const QString& part : title.split(kTitleSeparator)) {
    const int count = found ? found->childCount() : tree_->topLevelItemCount();
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < count && !next; ++i) {
      QTreeWidgetItem* item = found ? found->child(i) : tree_->topLevelItem(i);
      if (item->text(0) == part) next = item;
    }
    if (!next) return nullptr;
    found = next;
  }
  return found;
}

bool PropertySheet::SelectTitle(const QString& title) {
  QTreeWidgetItem* item = FindItem(title);
  if (!item) return false;
  tree_->setCurrentItem(item);
  return true;
}

PropertyPage* PropertySheet::Page(const QString& title) const { return PageOf(FindItem(title)); }

PropertyPage* PropertySheet::CurrentPage() const { return PageOf(tree_->currentItem()); }

void PropertySheet::ShowItem(QTreeWidgetItem* item) {
  if (!item) return;
  if (PropertyPage* page = PageOf(item)) {
    page->EnsureRead();
    stack_->setCurrentWidget(page);
    return;
  }
  emptyText_->setText(QStringLiteral("Please select a child item of '%1'.").arg(item->text(0)));
  stack_->setCurrentWidget(emptyText_);
}

void PropertySheet::accept() {
  for (PropertyPage* page : pages_) {
    if (!page->WasShown()) continue;
    if (const std::optional<PageRefusal> refusal = page->Validate()) {
      for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if (PageOf(*it) == page) tree_->setCurrentItem(*it);
      }
      ShowWarning(this, refusal->message);
      if (refusal->field) refusal->field->setFocus();
      return;
    }
  }
  for (PropertyPage* page : pages_) {
    if (page->WasShown()) page->WriteSettings();
  }
  QDialog::accept();
}

int OpenProperties(QWidget* parent, SettingsStore& store,
                   const std::vector<std::string>& portDescriptions,
                   const std::function<void()>& afterClose) {
  int result = QDialog::Rejected;
  {
    PropertySheet sheet(store, portDescriptions, parent);
    result = sheet.exec();
  }
  if (afterClose) afterClose();
  return result;
}

}  // namespace kelvarin
