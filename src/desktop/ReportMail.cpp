#include "desktop/ReportMail.h"

#include <QMessageBox>
#include <QPointer>
#include <QUrlQuery>

#include "desktop/DesktopApp.h"

namespace kelvarin {

namespace {

void ShowMailFailure(QWidget* parent) {
  QMessageBox box(QMessageBox::Critical, DesktopApp::Title(),
                  QStringLiteral("Failed to Send Mail !"), QMessageBox::Ok, parent);
  // Without a mail program the operator can still write by hand.
  box.setInformativeText(QStringLiteral("Please write to %1 with the subject \"Kelvarin Report\".")
                             .arg(QString::fromLatin1(kSupportAddress)));
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box.exec();
}

}  // namespace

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
  // The mail program may say it failed after the window has gone.
  const QPointer<QWidget> window(parent);
  const auto failed = [window] { ShowMailFailure(window.data()); };
  if (!open(ReportMailUrl(), failed)) failed();
}

}  // namespace kelvarin
