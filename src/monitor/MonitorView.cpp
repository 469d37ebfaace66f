#include "monitor/MonitorView.h"

#include <string>

#include "monitor/MonitorStyle.h"
#include "monitor/MonitorTerminal.h"
#include "base/SettingsStore.h"

namespace kelvarin {

namespace {

std::string PaneSizeKey(int row, int monitorNumber) {
  return "PANESIZE" + std::to_string(row + 1) + "-" + std::to_string(monitorNumber);
}

}  // namespace

MonitorView::MonitorView(SettingsStore& store, const MonitorStyle& style, int monitorNumber,
                         int portIndex, const QString& name, QWidget* parent)
    : QSplitter(Qt::Vertical, parent),
      store_(store),
      monitorNumber_(monitorNumber),
      portIndex_(portIndex) {
  setChildrenCollapsible(false);
  setAccessibleName(name);
  const char* paneNames[] = {"heard", "sent"};
  for (int row = 0; row < 2; ++row) {
    panes_[row] = new MonitorTerminal(style, this);
    panes_[row]->setAccessibleName(name + QStringLiteral(": ") + QLatin1String(paneNames[row]));
    addWidget(panes_[row]);
  }
  // The upper pane keeps its stored height; the lower one takes the rest of
  // the window, so a larger window shows more of what was sent.
  setStretchFactor(0, 0);
  setStretchFactor(1, 1);
  LoadPaneSizes();
}

MonitorView::~MonitorView() { SavePaneSizes(); }

void MonitorView::LoadPaneSizes() {
  QList<int> heights;
  for (int row = 0; row < 2; ++row) {
    const int stored =
        store_.GetProfileInt(kSettingsSection, PaneSizeKey(row, monitorNumber_), kDefaultPaneSize);
    heights.append(stored < 0 ? kDefaultPaneSize : stored);
  }
  paneSizes_ = heights;
  laidOut_ = false;
  if (isVisible()) {
    setSizes(paneSizes_);
    laidOut_ = true;
  }
}

void MonitorView::showEvent(QShowEvent* event) {
  QSplitter::showEvent(event);
  if (!laidOut_) {
    setSizes(paneSizes_);
    laidOut_ = true;
  }
}

void MonitorView::SavePaneSizes() {
  const QList<int> heights = laidOut_ ? sizes() : paneSizes_;
  for (int row = 0; row < 2 && row < heights.size(); ++row) {
    store_.WriteProfileInt(kSettingsSection, PaneSizeKey(row, monitorNumber_), heights[row]);
  }
}

}  // namespace kelvarin
