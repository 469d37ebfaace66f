#include "monitor/MonitorView.h"

#include <string>

#include "base/SettingsStore.h"
#include "monitor/MonitorStyle.h"
#include "monitor/MonitorTerminal.h"
#include "settings/Keys.h"

namespace kelvarin {

namespace {

// The upper pane's height is PANESIZE1-m, the lower one's PANESIZE2-m.
constexpr const IntKey<1>* kPaneSizeKeys[] = {&keys::kUpperPaneSize, &keys::kLowerPaneSize};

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
    const IntSetting key = (*kPaneSizeKeys[row])(monitorNumber_);
    const int stored = key.Read(store_);
    heights.append(stored < 0 ? key.Default() : stored);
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
    (*kPaneSizeKeys[row])(monitorNumber_).Write(store_, heights[row]);
  }
}

}  // namespace kelvarin
