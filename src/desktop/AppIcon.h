#pragma once

#include <QIcon>

namespace kelvarin {

// The program's icon (window, tray, about box), drawn rather than loaded so
// that no file has to be found next to the program.
QIcon AppIcon();

}  // namespace kelvarin
