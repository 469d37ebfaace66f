#include "monitor/MonitorStyle.h"

#include <QApplication>

#include "base/SettingsStore.h"
#include "monitor/ColorRef.h"
#include "monitor/FontMapping.h"
#include "monitor/MonitorSettings.h"
#include "settings/Keys.h"

namespace kelvarin {

namespace {

QFont ReadFont(const SettingsStore& store) {
  const auto bytes = keys::kMonitorTextFont().Read(store);
  if (!bytes) return DefaultMonitorFont();
  const auto record = ParseLogFont(*bytes);
  // A record that makes no font leaves the pane with the system's font.
  if (!record || record->faceName.empty()) return QApplication::font();
  return FontFromLogFont(*record);
}

}  // namespace

MonitorStyle LoadMonitorStyle(const SettingsStore& store) {
  const MonitorSettings settings = LoadMonitorSettings(store);
  MonitorStyle style;
  style.ownCall = settings.ownCall;
  style.lineLimit = settings.lineLimit;
  style.headerColor = ColorFromColorRef(settings.headColour);
  style.ownColor = ColorFromColorRef(settings.ownColour);
  style.transmitColor = ColorFromColorRef(settings.transmitColour);
  style.font = ReadFont(store);
  return style;
}

}  // namespace kelvarin
