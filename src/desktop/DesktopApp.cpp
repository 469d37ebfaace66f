#include "desktop/DesktopApp.h"

#include <QCoreApplication>

#include "desktop/AboutBox.h"
#include "base/BuildDate.h"

namespace kelvarin {

DesktopApp::DesktopApp(std::string_view buildDate)
    : version_(VersionFromBuildDate(buildDate)) {}

DesktopApp::DesktopApp() : DesktopApp(ProgramBuildDate()) {}

QString DesktopApp::Title() {
  return QString::fromLatin1(kAppName.data(), static_cast<qsizetype>(kAppName.size()));
}

void DesktopApp::SetCompanyKey() {
  QCoreApplication::setOrganizationName(
      QString::fromLatin1(kCompanyKey.data(), static_cast<qsizetype>(kCompanyKey.size())));
  QCoreApplication::setApplicationName(Title());
}

QString DesktopApp::TrayText() const {
  return QStringLiteral("Kelvarin Ver %1,%2").arg(version_.major).arg(version_.minor);
}

void DesktopApp::ShowAbout(QWidget* parent) const {
  AboutBox box(version_, parent);
  box.exec();
}

}  // namespace kelvarin
