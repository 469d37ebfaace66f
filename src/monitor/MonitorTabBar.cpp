#include "monitor/MonitorTabBar.h"

#include <QApplication>
#include <algorithm>

namespace kelvarin {

MonitorTabBar::MonitorTabBar(QWidget* parent) : QTabBar(parent) {
  setFont(QApplication::font());
  setExpanding(false);
  setDrawBase(true);
  setAccessibleName(tr("Monitors"));
}

// As high as one tab but never below 26 pixels, plus a small margin.
QSize MonitorTabBar::sizeHint() const {
  QSize hint = QTabBar::sizeHint();
  hint.setHeight(std::max(hint.height(), kMinHeight) + kExtraHeight);
  return hint;
}

QSize MonitorTabBar::minimumSizeHint() const {
  QSize hint = QTabBar::minimumSizeHint();
  hint.setHeight(std::max(hint.height(), kMinHeight) + kExtraHeight);
  return hint;
}

}  // namespace kelvarin
