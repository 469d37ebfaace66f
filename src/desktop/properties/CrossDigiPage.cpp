#include "desktop/properties/CrossDigiPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "base/SettingsStore.h"
#include "base/Utf8.h"
#include "desktop/properties/AliasDialog.h"
#include "desktop/properties/PageFields.h"
#include "desktop/properties/PortPageTexts.h"
#include "settings/Keys.h"

namespace kelvarin {

namespace {

// Calls offered before the station's own aliases, the station call second.
constexpr const char* kRuleCalls[] = {"RELAY", "WIDE", "TRACE", "WIDEN-N", "TRACEN-N"};
constexpr std::int32_t kNotSelected = -1;

std::vector<std::uint8_t> SelectionBytes(const std::vector<std::int32_t>& ports) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(ports.size() * 4);
  for (std::int32_t value : ports) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  return bytes;
}

void SetMark(QListWidgetItem* item, bool on) {
  item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

bool AnySelected(const CrossPortEntry& entry) {
  for (std::size_t j = 0; j < entry.ports.size(); ++j) {
    if (entry.ports[j] == static_cast<std::int32_t>(j)) return true;
  }
  return false;
}

}  // namespace

CrossDigiPage::CrossDigiPage(SettingsStore& store, int port,
                             const std::vector<std::string>& portDescriptions, QWidget* parent)
    : PropertyPage(store, parent), port_(port) {
  auto* callsLabel = new QLabel(QStringLiteral("Path to Cross Digi"), this);
  calls_ = new QListWidget(this);
  calls_->setAccessibleName(callsLabel->text());
  callsLabel->setBuddy(calls_);
  // The ports are check boxes rather than list entries so that the page's
  // own port, greyed, is also reported as unavailable to assistive tools.
  auto* portsGroup = new QGroupBox(QStringLiteral("RadioPorts To TX"), this);
  auto* portsInner = new QWidget;
  auto* portsColumn = new QVBoxLayout(portsInner);
  for (std::size_t j = 0; j < portDescriptions.size(); ++j) {
    auto* box =
        new QCheckBox(QString::fromStdString(DisplayAsUtf8(portDescriptions[j])), portsInner);
    // A frame is already sent on the port it was heard on.
    box->setEnabled(static_cast<int>(j) != port_);
    portsColumn->addWidget(box);
    ports_.push_back(box);
    connect(box, &QCheckBox::toggled, this, [this] { PortsChanged(); });
  }
  portsColumn->addStretch();
  auto* portsScroll = new QScrollArea(portsGroup);
  portsScroll->setWidget(portsInner);
  portsScroll->setWidgetResizable(true);
  portsScroll->setFrameShape(QFrame::NoFrame);
  // The boxes take the focus; the area only scrolls to them.
  portsScroll->setFocusPolicy(Qt::NoFocus);
  auto* portsLayout = new QVBoxLayout(portsGroup);
  portsLayout->addWidget(portsScroll);

  auto* add = new QPushButton(QStringLiteral("Add Alias"), this);
  auto* remove = new QPushButton(QStringLiteral("Delete Alias"), this);
  auto* help = new QLabel(
      QStringLiteral("Select The Path Call or ALias and then Select the RadioPorts to Cross Digi "
                     "these framers from the right Listboxe. If you dont wish to Cross Digi then "
                     "leave the radioports unselected."),
      this);
  help->setWordWrap(true);
  auto* nocall = new QLabel(
      QStringLiteral(
          " If in the List there is 'NOCALL', press [OK] and restart the configuration."),
      this);
  nocall->setWordWrap(true);

  auto* grid = new QGridLayout;
  grid->addWidget(callsLabel, 0, 0);
  grid->addWidget(calls_, 1, 0);
  grid->addWidget(portsGroup, 0, 1, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(help);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);
  layout->addWidget(nocall);

  connect(calls_, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* item) { ShowCall(item); });
  connect(add, &QPushButton::clicked, this, [this] { AddAlias(); });
  connect(remove, &QPushButton::clicked, this, [this] { DeleteAlias(); });
}

int CrossDigiPage::PortCount() const { return static_cast<int>(ports_.size()); }

void CrossDigiPage::ReadSettings() {
  PortRecord record;
  record.portIndex = port_;
  LoadDigiSettings(record, store());
  LoadCrossPortSettings(record, store());

  QStringList calls{QStringLiteral("ALL"), FromSetting(record.myCall)};
  for (const char* rule : kRuleCalls) calls << QString::fromLatin1(rule);
  for (const std::string& alias : record.aliases) calls << FromSetting(alias);
  entries_ = record.crossPaths;
  for (const CrossPortEntry& entry : entries_) {
    const QString call = FromSetting(entry.call);
    if (!calls.contains(call)) calls << call;
  }
  calls_->clear();
  for (const QString& call : calls) {
    auto* item = new QListWidgetItem(call, calls_);
    // The marks only show which calls have an entry; the operator sets them
    // by choosing ports.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    SetMark(item, FindEntry(call) != nullptr);
  }
}

CrossPortEntry* CrossDigiPage::FindEntry(const QString& call) {
  const std::string key = ToSetting(call);
  for (CrossPortEntry& entry : entries_) {
    if (entry.call == key) return &entry;
  }
  return nullptr;
}

CrossPortEntry& CrossDigiPage::EntryFor(const QString& call) {
  if (CrossPortEntry* entry = FindEntry(call)) return *entry;
  entries_.push_back({ToSetting(call), std::vector<std::int32_t>(PortCount(), kNotSelected)});
  return entries_.back();
}

void CrossDigiPage::ShowCall(QListWidgetItem* item) {
  if (!item) return;
  const CrossPortEntry& entry = EntryFor(item->text());
  updatingPorts_ = true;
  for (int j = 0; j < PortCount(); ++j) {
    const bool on = j < static_cast<int>(entry.ports.size()) && entry.ports[j] == j;
    ports_[static_cast<std::size_t>(j)]->setChecked(on);
  }
  updatingPorts_ = false;
}

void CrossDigiPage::PortsChanged() {
  if (updatingPorts_) return;
  QListWidgetItem* call = calls_->currentItem();
  if (!call || !call->isSelected()) return;
  CrossPortEntry& entry = EntryFor(call->text());
  entry.ports.assign(PortCount(), kNotSelected);
  for (int j = 0; j < PortCount(); ++j) {
    if (ports_[static_cast<std::size_t>(j)]->isChecked()) entry.ports[j] = j;
  }
  SetMark(call, AnySelected(entry));
}

void CrossDigiPage::AddAlias() {
  const std::optional<QString> alias = AliasDialog::Ask(this);
  if (!alias) return;
  if (!calls_->findItems(*alias, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
    ShowError(this, ItemExistsMessage());
    return;
  }
  if (alias->size() > static_cast<int>(kMaxCrossCallLength)) {
    // The port record keeps no more of an entry's call, so a longer one
    // would never be matched.
    ShowError(this, MaxCharsMessage(static_cast<int>(kMaxCrossCallLength)));
    return;
  }
  auto* item = new QListWidgetItem(*alias, calls_);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  SetMark(item, false);
}

void CrossDigiPage::DeleteAlias() {
  QListWidgetItem* item = calls_->currentItem();
  if (!item || !item->isSelected()) {
    ShowError(this, SelectItemFirstMessage());
    return;
  }
  // The call's entry goes with it: an entry kept behind a call the operator
  // removed would still be stored and bring the call back next time.
  const std::string call = ToSetting(item->text());
  std::erase_if(entries_, [&call](const CrossPortEntry& entry) { return entry.call == call; });
  {
    // Removing the call is not choosing the next one: no entry is made for it.
    const QSignalBlocker blocker(calls_);
    delete calls_->takeItem(calls_->row(item));
    calls_->setCurrentItem(nullptr);
  }
  updatingPorts_ = true;
  for (QCheckBox* box : ports_) box->setChecked(false);
  updatingPorts_ = false;
}

void CrossDigiPage::WriteSettings() {
  SettingsStore& s = store();
  keys::kCrossCount(port_).Write(s, static_cast<int>(entries_.size()));
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::vector<std::int32_t> ports = entries_[i].ports;
    ports.resize(static_cast<std::size_t>(PortCount()), kNotSelected);
    const int index = static_cast<int>(i);
    keys::kCrossCall(index, port_).Write(s, entries_[i].call);
    keys::kCrossPorts(index, port_).Write(s, SelectionBytes(ports));
  }
}

}  // namespace kelvarin
