#include "desktop/AprsStatusText.h"

#include <QCoreApplication>

#include "station/Station.h"

namespace kelvarin {

QString AprsStatusText(Station& station) {
  const auto tr = [](const char* text) {
    return QCoreApplication::translate("AprsStatusText", text);
  };
  if (!station.hasAprsClient()) return tr("APRS-IS: off");
  // Under the IGate rules the server's answer to the login decides whether
  // anything is gated to it.
  const std::string login = station.aprsLink().loginStatus();
  return login.empty() ? tr("APRS-IS: on") : tr("APRS-IS: on, ") + QString::fromStdString(login);
}

}  // namespace kelvarin
