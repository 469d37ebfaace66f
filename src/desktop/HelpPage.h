#pragma once

#include <QString>
#include <QStringList>

#include "desktop/UrlOpener.h"

class QWidget;

namespace kelvarin {

// Where the Help command looks for its page, in this order: help/index.html
// below the current directory (a page the operator keeps with the station's
// files wins), then the copy beside the program (the build tree) and the
// installed one in share/kelvarin/help next to the program's bin directory.
QStringList HelpPageCandidates(const QString& currentDir, const QString& programDir);

// Opens the first candidate that exists. When none exists, or nothing on
// the desktop takes the page, a box says so and names the paths, so the
// operator can open the page by hand.
void OpenHelpPage(QWidget* parent, const QStringList& candidates, const UrlOpener& open);

}  // namespace kelvarin
