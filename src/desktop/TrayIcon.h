#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

namespace kelvarin {

class DesktopApp;

// The notification-area icon, where the desktop has one. A click (left or
// right, single or double) asks for the window; nothing else does.
class TrayIcon : public QObject {
  Q_OBJECT

 public:
  explicit TrayIcon(const DesktopApp& app, QObject* parent = nullptr);
  ~TrayIcon() override;

  // False on desktops without a notification area: the window must then
  // never hide itself, or nothing would bring it back.
  bool available() const { return icon_ != nullptr; }
  void Remove();

  static bool ClickShowsWindow(QSystemTrayIcon::ActivationReason reason);
  static constexpr int kBalloonMilliseconds = 5000;

 signals:
  void showWindowRequested();

 private:
  std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace kelvarin
