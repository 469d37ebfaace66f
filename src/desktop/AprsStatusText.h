#pragma once

#include <QString>

namespace kelvarin {

class Station;

// "APRS-IS: off", "APRS-IS: on", or under the IGate rules, once the server
// answered the login, "APRS-IS: on, verified" (or "unverified"). The status
// bar and the statistics window say it the same way.
QString AprsStatusText(Station& station);

}  // namespace kelvarin
