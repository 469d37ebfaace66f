#include "desktop/TrayIcon.h"

#include "desktop/AppIcon.h"
#include "desktop/DesktopApp.h"

namespace kelvarin {

TrayIcon::TrayIcon(const DesktopApp& app, QObject* parent) : QObject(parent) {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  icon_ = std::make_unique<QSystemTrayIcon>(AppIcon());
  icon_->setToolTip(app.TrayText());
  connect(icon_.get(), &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            if (ClickShowsWindow(reason)) emit showWindowRequested();
          });
  icon_->show();
  icon_->showMessage(app.TrayText(),
                     QStringLiteral("Ready and Running. Right or Left Click to Show."),
                     QSystemTrayIcon::Information, kBalloonMilliseconds);
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::Remove() { icon_.reset(); }

bool TrayIcon::ClickShowsWindow(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:      // left click
    case QSystemTrayIcon::DoubleClick:  // left double click
    case QSystemTrayIcon::Context:      // right click
      return true;
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
      return false;
  }
  return false;
}

}  // namespace kelvarin
