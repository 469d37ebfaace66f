#pragma once

#include <QUrl>

#include "desktop/UrlOpener.h"

class QWidget;

namespace kelvarin {

// Where "Send Report..." mails go.
inline constexpr char kSupportAddress[] = "kelvarin-support@brevasoft.com";

// mailto: the support address, subject "Kelvarin Report", no text.
QUrl ReportMailUrl();

// "Send Report...": the user's mail program opens the report for editing.
// When no program takes it, "Failed to Send Mail !" says so and names the
// address, so the report can be written by hand.
void SendReport(QWidget* parent, const UrlOpener& open);

}  // namespace kelvarin
