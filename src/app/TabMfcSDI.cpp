#include "app/TabMfcSDI.h"

#include <QApplication>
#include <algorithm>

namespace kelvarin {

TabMfcSDI::TabMfcSDI(QWidget* parent) : QTabBar(parent) {
  setFont(QApplication::font());
  setExpanding(false);
  setDrawBase(true);
  setAccessibleName(tr("Monitors"));
}

// As high as one tab but never below 26 pixels, plus a small margin.
QSize TabMfcSDI::sizeHint() const {
  QSize hint = QTabBar::sizeHint();
  hint.setHeight(std::max(hint.height(), kMinHeight) + kExtraHeight);
  return hint;
}

QSize TabMfcSDI::minimumSizeHint() const {
  QSize hint = QTabBar::minimumSizeHint();
  hint.setHeight(std::max(hint.height(), kMinHeight) + kExtraHeight);
  return hint;
}

}  // namespace kelvarin
