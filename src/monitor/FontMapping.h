#pragma once

#include <QFont>

#include "monitor/LogFont.h"

namespace kelvarin {

// The stored font record and Qt's font, both ways: face, height, weight,
// italic, underline, strike-out and pitch. `dpiY` converts point sizes for
// the record, which holds pixels.
QFont FontFromLogFont(const LogFontRecord& record);
LogFontRecord LogFontFromFont(const QFont& font, int dpiY);

// The monitor font when none is stored: the system's fixed-pitch font at 9 points.
QFont DefaultMonitorFont();

}  // namespace kelvarin
