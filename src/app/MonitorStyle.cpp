#include "app/MonitorStyle.h"

#include <QApplication>

#include "app/ColorRef.h"
#include "app/FontMapping.h"
#include "app/SettingsStore.h"

namespace kelvarin {

namespace {

QColor ReadColor(const SettingsStore& store, std::string_view key, std::uint32_t def) {
  const int stored = store.GetProfileInt(kSettingsSection, key, static_cast<int>(def));
  return ColorFromColorRef(static_cast<std::uint32_t>(stored));
}

QFont ReadFont(const SettingsStore& store) {
  const auto bytes = store.GetProfileBinary(kSettingsSection, "MONITORTEXTFONT");
  if (!bytes) return DefaultMonitorFont();
  const auto record = ParseLogFont(*bytes);
  // A record that makes no font leaves the pane with the system's font.
  if (!record || record->faceName.empty()) return QApplication::font();
  return FontFromLogFont(*record);
}

}  // namespace

MonitorStyle LoadMonitorStyle(const SettingsStore& store) {
  MonitorStyle style;
  style.ownCall = store.GetProfileString(kSettingsSection, "MYCALL", "NOCALL");
  if (style.ownCall.size() > kMaxOwnCallLength) style.ownCall.resize(kMaxOwnCallLength);
  style.lineLimit =
      store.GetProfileInt(kSettingsSection, "MONITORBUFFERLINES", kDefaultMonitorLines);
  style.headerColor = ReadColor(store, "MONITORHEADCOLOR", kDefaultHeaderColorRef);
  style.ownColor = ReadColor(store, "MONITORMYCOLOR", kDefaultOwnColorRef);
  style.transmitColor = ReadColor(store, "MONITORTXCOLOR", kDefaultTransmitColorRef);
  style.font = ReadFont(store);
  return style;
}

}  // namespace kelvarin
