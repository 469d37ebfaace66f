#pragma once

#include <QTabBar>

namespace kelvarin {

// The tab strip above the monitors: one tab per monitor, in monitor order.
class MonitorTabBar : public QTabBar {
  Q_OBJECT

 public:
  explicit MonitorTabBar(QWidget* parent = nullptr);

  static constexpr int kMinHeight = 26;
  static constexpr int kExtraHeight = 2;

 protected:
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;
};

}  // namespace kelvarin
