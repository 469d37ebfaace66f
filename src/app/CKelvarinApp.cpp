#include "app/CKelvarinApp.h"

#include <QCoreApplication>

#include "app/AboutBox.h"
#include "app/BuildDate.h"

namespace kelvarin {

CKelvarinApp::CKelvarinApp(std::string_view buildDate)
    : version_(VersionFromBuildDate(buildDate)) {}

CKelvarinApp::CKelvarinApp() : CKelvarinApp(ProgramBuildDate()) {}

QString CKelvarinApp::Title() {
  return QString::fromLatin1(kAppName.data(), static_cast<qsizetype>(kAppName.size()));
}

void CKelvarinApp::SetCompanyKey() {
  QCoreApplication::setOrganizationName(
      QString::fromLatin1(kCompanyKey.data(), static_cast<qsizetype>(kCompanyKey.size())));
  QCoreApplication::setApplicationName(Title());
}

QString CKelvarinApp::TrayText() const {
  return QStringLiteral("Kelvarin Ver %1,%2").arg(version_.major).arg(version_.minor);
}

void CKelvarinApp::ShowAbout(QWidget* parent) const {
  AboutBox box(version_, parent);
  box.exec();
}

}  // namespace kelvarin
