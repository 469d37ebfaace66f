#pragma once

#include <QString>

namespace kelvarin {

// Messages that the list editing of several pages shares.
inline QString ItemExistsMessage() { return QStringLiteral("Item Already Exists!"); }
inline QString SelectItemFirstMessage() { return QStringLiteral("Select an Item First"); }

}  // namespace kelvarin
