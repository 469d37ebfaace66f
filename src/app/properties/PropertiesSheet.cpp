#include "app/properties/PropertiesSheet.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/properties/PageFields.h"
#include "app/properties/PropertiesBeacon.h"
#include "app/properties/PropertiesCross.h"
#include "app/properties/PropertiesInternet2RF.h"
#include "app/properties/PropertiesMonitor.h"
#include "app/properties/PropertiesPacket.h"
#include "app/properties/PropertiesRf2I.h"
#include "app/properties/PropertiesStation.h"
#include "app/properties/PropertyTQVPE.h"
#include "app/properties/PrpertiesServerRF2I.h"

namespace kelvarin {

namespace {

constexpr int kPageRole = Qt::UserRole;
const QString kTitleSeparator = QStringLiteral("::");

PropertyPage* PageOf(const QTreeWidgetItem* item) {
  return item ? static_cast<PropertyPage*>(item->data(0, kPageRole).value<QObject*>()) : nullptr;
}

}  // namespace

PropertiesSheet::PropertiesSheet(SettingsStore& store,
                                 const std::vector<std::string>& portDescriptions, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Properties"));
  setModal(true);

  tree_ = new QTreeWidget(this);
  tree_->setHeaderHidden(true);
  tree_->setAccessibleName(QStringLiteral("Pages"));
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
  connect(buttons, &QDialogButtonBox::accepted, this, &PropertiesSheet::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PropertiesSheet::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addWidget(buttons);

  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { ShowItem(item); });

  AddPage(QStringLiteral("Packet Engine"), new PropertyTQVPE(store));
  AddPage(QStringLiteral("Monitor"), new PropertiesMonitor(store));
  AddPage(QStringLiteral("APRS Server::Internet To RF"),
          new PropertiesInternet2RF(store, portDescriptions));
  AddPage(QStringLiteral("APRS Server::RF To Internet"), new PrpertiesServerRF2I(store));
  for (int port = 0; port < static_cast<int>(portDescriptions.size()); ++port) {
    const int shown = port + 1;
    AddPage(QStringLiteral("Port%1::Digi").arg(shown), new PropertiesPacket(store, port));
    AddPage(QStringLiteral("Port%1::Station").arg(shown), new PropertiesStation(store, port));
    AddPage(QStringLiteral("Port%1::Beacon").arg(shown), new PropertiesBeacon(store, port));
    AddPage(QStringLiteral("Port%1::Cross Digi").arg(shown),
            new PropertiesCross(store, port, portDescriptions));
    AddPage(QStringLiteral("Port%1::Rf To Internet").arg(shown), new PropertiesRf2I(store, port));
  }

  tree_->expandAll();
  tree_->setCurrentItem(tree_->topLevelItem(0));
  resize(760, 520);
}

QTreeWidgetItem* PropertiesSheet::FindOrAddNode(QTreeWidgetItem* parent, const QString& text) {
  const int count = parent ? parent->childCount() : tree_->topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* item = parent ? parent->child(i) : tree_->topLevelItem(i);
    if (item->text(0) == text) return item;
  }
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
  item->setText(0, text);
  return item;
}

void PropertiesSheet::AddPage(const QString& title, PropertyPage* page) {
  QTreeWidgetItem* item = nullptr;
  for (const QString& part : title.split(kTitleSeparator)) item = FindOrAddNode(item, part);
  page->setParent(stack_);
  stack_->addWidget(page);
  item->setData(0, kPageRole, QVariant::fromValue<QObject*>(page));
  pages_.push_back(page);
}

QTreeWidgetItem* PropertiesSheet::FindItem(const QString& title) const {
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

bool PropertiesSheet::SelectTitle(const QString& title) {
  QTreeWidgetItem* item = FindItem(title);
  if (!item) return false;
  tree_->setCurrentItem(item);
  return true;
}

PropertyPage* PropertiesSheet::Page(const QString& title) const { return PageOf(FindItem(title)); }

PropertyPage* PropertiesSheet::CurrentPage() const { return PageOf(tree_->currentItem()); }

void PropertiesSheet::ShowItem(QTreeWidgetItem* item) {
  if (!item) return;
  if (PropertyPage* page = PageOf(item)) {
    page->EnsureRead();
    stack_->setCurrentWidget(page);
    return;
  }
  emptyText_->setText(QStringLiteral("Please select a child item of '%1'.").arg(item->text(0)));
  stack_->setCurrentWidget(emptyText_);
}

void PropertiesSheet::accept() {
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
    PropertiesSheet sheet(store, portDescriptions, parent);
    result = sheet.exec();
  }
  if (afterClose) afterClose();
  return result;
}

}  // namespace kelvarin
