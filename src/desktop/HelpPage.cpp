#include "desktop/HelpPage.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include "desktop/DesktopApp.h"

namespace kelvarin {

namespace {

const QString kPage = QStringLiteral("help/index.html");

void Tell(QWidget* parent, const QString& text, const QString& detail) {
  QMessageBox box(QMessageBox::Warning, DesktopApp::Title(), text, QMessageBox::Ok, parent);
  box.setInformativeText(detail);
  // The paths are there to be copied into a browser.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box.exec();
}

}  // namespace

QStringList HelpPageCandidates(const QString& currentDir, const QString& programDir) {
  const QDir program(programDir);
  return {QDir::cleanPath(QDir(currentDir).filePath(kPage)),
          QDir::cleanPath(program.filePath(kPage)),
          QDir::cleanPath(program.filePath(QStringLiteral("../share/kelvarin/") + kPage))};
}

void OpenHelpPage(QWidget* parent, const QStringList& candidates, const UrlOpener& open) {
  for (const QString& path : candidates) {
    if (!QFileInfo::exists(path)) continue;
    const QPointer<QWidget> window(parent);
    const auto failed = [window, path] {
      Tell(window.data(), QStringLiteral("The help page could not be opened."),
           QStringLiteral("Open this file in a web browser:\n%1").arg(path));
    };
    if (!open(QUrl::fromLocalFile(path), failed)) failed();
    return;
  }
  Tell(parent, QStringLiteral("The help page was not found."),
       QStringLiteral("Looked for:\n%1").arg(candidates.join(QLatin1Char('\n'))));
}

}  // namespace kelvarin
