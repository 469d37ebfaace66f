#pragma once

#include <QString>
#include <string_view>

#include "base/Version.h"

class QWidget;

namespace kelvarin {

// The application object's part of the desktop program: its title, the
// company key under which settings live, the version numbers from the build
// date, and the about box, which belongs to it rather than to the window.
class DesktopApp {
 public:
  // `buildDate` in the compiler's form, "May 31 2006".
  explicit DesktopApp(std::string_view buildDate);
  DesktopApp();

  static QString Title();
  // Names the application "Kelvarin" of "Brevasoft" for everything Qt keeps
  // per application.
  static void SetCompanyKey();

  VersionNumbers version() const { return version_; }
  // "Kelvarin Ver 2006,531": the tray icon's tool tip and balloon title.
  QString TrayText() const;

  // "About Kelvarin...": modal.
  void ShowAbout(QWidget* parent) const;

 private:
  VersionNumbers version_;
};

}  // namespace kelvarin
