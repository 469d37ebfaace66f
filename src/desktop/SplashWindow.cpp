#include "desktop/SplashWindow.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "base/BuildDate.h"
#include "monitor/ColorRef.h"

namespace kelvarin {

namespace {
// Where the version text goes on the picture.
const QRect kTextRect(QPoint(223, 203), QPoint(492, 234));
constexpr std::uint32_t kTextColorRef = 0x808000;  // teal
}  // namespace

SplashWindow::SplashWindow(const QImage& picture, VersionNumbers version)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(picture) {
  const std::string date = SplashDateText(version);
  text_ = QStringLiteral("Version %1.%2\n%3")
              .arg(version.major)
              .arg(version.minor)
              .arg(QString::fromLatin1(date.data(), static_cast<qsizetype>(date.size())));
  setAttribute(Qt::WA_DeleteOnClose);
  // Its closing must never end the program, even when the main window is
  // hidden in the tray by then.
  setAttribute(Qt::WA_QuitOnClose, false);
  setAccessibleName(text_);
  setFixedSize(picture_.size());
  QTimer::singleShot(kShowMilliseconds, this, &QWidget::close);
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
  painter.setPen(ColorFromColorRef(kTextColorRef));
  painter.drawText(kTextRect, Qt::AlignCenter, text_);
}

QImage LoadSplashPicture(const QString& path) {
  QImageReader reader(path);
  if (path.contains(QStringLiteral(".TIF"), Qt::CaseInsensitive)) {
    reader.setFormat("tiff");
  } else {
    reader.setDecideFormatFromContent(true);
  }
  return reader.read();
}

SplashWindow* ShowSplash(VersionNumbers version, const QString& path) {
  const QImage picture = LoadSplashPicture(path);
  if (picture.isNull()) return nullptr;
  auto* splash = new SplashWindow(picture, version);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = splash->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    splash->move(frame.topLeft());
  }
  splash->show();
  return splash;
}

}  // namespace kelvarin
