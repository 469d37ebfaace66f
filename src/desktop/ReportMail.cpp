#include "desktop/ReportMail.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrlQuery>

#include "desktop/DesktopApp.h"

namespace kelvarin {

UrlOpener DesktopUrlOpener() {
  return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QUrl ReportMailUrl() {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(QString::fromLatin1(kSupportAddress));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Kelvarin Report"));
  url.setQuery(query);
  return url;
}

void SendReport(QWidget* parent, const UrlOpener& open) {
  if (open(ReportMailUrl())) return;
  QMessageBox box(QMessageBox::Critical, DesktopApp::Title(),
                  QStringLiteral("Failed to Send Mail !"), QMessageBox::Ok, parent);
  // Without a mail program the operator can still write by hand.
  box.setInformativeText(QStringLiteral("Please write to %1 with the subject \"Kelvarin Report\".")
                             .arg(QString::fromLatin1(kSupportAddress)));
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box.exec();
}

}  // namespace kelvarin
