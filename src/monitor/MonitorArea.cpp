#include "monitor/MonitorArea.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "monitor/MonitorStyle.h"
#include "monitor/MonitorTerminal.h"
#include "monitor/MonitorView.h"
#include "monitor/MonitorTabBar.h"

namespace kelvarin {

MonitorArea::MonitorArea(SettingsStore& store, QWidget* parent)
    : QWidget(parent), store_(store), tabs_(new MonitorTabBar(this)), stack_(new QStackedWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tabs_);
  layout->addWidget(stack_, 1);
  connect(tabs_, &QTabBar::currentChanged, this, &MonitorArea::OnTabChanged);
}

void MonitorArea::CreateFixedMonitors() {
  AddMonitor(QStringLiteral("All"), -1);
  AddMonitor(QStringLiteral("GateWay"), -1);
  tabs_->setCurrentIndex(kMonitorAll);
  stack_->setCurrentIndex(kMonitorAll);
}

int MonitorArea::AddMonitor(const QString& tabText, int portIndex) {
  const int number = monitorCount();
  auto* view =
      new MonitorView(store_, LoadMonitorStyle(store_), number, portIndex, tabText, stack_);
  monitors_.push_back(view);
  stack_->addWidget(view);
  // Adding the first tab selects it and would show its monitor at once;
  // the monitor must already be in the stack by then.
  tabs_->addTab(tabText);
  return number;
}

void MonitorArea::AddPortMonitors(const std::vector<std::string>& portNames, int firstNewPort) {
  for (int port = std::max(firstNewPort, 0); port < static_cast<int>(portNames.size()); ++port) {
    if (monitor(MonitorOfPort(port))) continue;
    // Monitors are positions: a port's monitor can only follow the one before it.
    if (monitorCount() != MonitorOfPort(port)) break;
    const std::string& name = portNames[static_cast<std::size_t>(port)];
    AddMonitor(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), port);
  }
}

void MonitorArea::ShowMonitorText(int monitorNumber, MonitorPane pane, std::string_view text,
                                  char kind) {
  if (MonitorView* view = monitor(monitorNumber)) view->pane(pane).ShowMonitorText(text, kind);
}

MonitorView* MonitorArea::monitor(int number) const {
  if (number < 0 || number >= monitorCount()) return nullptr;
  return monitors_[static_cast<std::size_t>(number)];
}

MonitorView* MonitorArea::currentMonitor() const { return monitor(stack_->currentIndex()); }

void MonitorArea::OnTabChanged(int index) {
  MonitorView* view = monitor(index);
  if (!view) return;
  stack_->setCurrentWidget(view);
  // A mouse click on a tab takes the user to the traffic; arrow keys on the
  // tab strip keep the focus there so the next tab is one key away.
  if (!tabs_->hasFocus()) view->pane(MonitorPane::Upper).setFocus();
}

}  // namespace kelvarin
