#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "base/Version.h"

namespace kelvarin {

// The start-up picture with the version, on top of everything for five
// seconds. Start-up never waits for it.
class SplashWindow : public QWidget {
  Q_OBJECT

 public:
  SplashWindow(const QImage& picture, VersionNumbers version);

  static constexpr int kShowMilliseconds = 5000;
  // "Version 2006.531" and the build date below it, e.g. "31May2006".
  QString text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  QString text_;
};

// Reads the splash picture: a name containing ".TIF" (any case) as TIFF,
// anything else by its content. A null image when it cannot be read.
QImage LoadSplashPicture(const QString& path);

// Shows the splash from "kelvarin.sys" in the current directory, centred on
// the screen; it closes and deletes itself. Nothing is shown, and null is
// returned, when the picture cannot be read.
SplashWindow* ShowSplash(VersionNumbers version,
                         const QString& path = QStringLiteral("kelvarin.sys"));

}  // namespace kelvarin
