#pragma once

#include <QSettings>

namespace kelvarin {

// A QSettings format for the settings file, for code that keeps other things
// there through QSettings (the window layout):
//   QSettings layout(path, KelvarinSettingsFormat());
// Plain QSettings::IniFormat would read `VIAPATH0=WIDE1-1,WIDE2-2` as a list
// and write it back as "WIDE1-1, WIDE2-2"; this format reads and writes texts
// as single values, in the same forms IniSettingsStore uses, so both can
// share the file. Texts read as QString, @ByteArray(...) as QByteArray,
// other types go through @Variant(...) as QSettings writes them. QSettings
// rewrites the whole file with it, so comments do not survive such a write.
QSettings::Format KelvarinSettingsFormat();

}  // namespace kelvarin
