#include "desktop/WindowLayout.h"

#include <QByteArray>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <span>

#include "base/SettingsStore.h"

namespace kelvarin {

namespace {

void WriteBytes(SettingsStore& store, std::string_view key, const QByteArray& bytes) {
  store.WriteProfileBinary(kWindowSection, key,
                           std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                     static_cast<std::size_t>(bytes.size())));
}

QByteArray ReadBytes(const SettingsStore& store, std::string_view key) {
  const auto bytes = store.GetProfileBinary(kWindowSection, key);
  if (!bytes) return {};
  return QByteArray(reinterpret_cast<const char*>(bytes->data()),
                    static_cast<qsizetype>(bytes->size()));
}

}  // namespace

void SaveWindowLayout(const QMainWindow& window, SettingsStore& store) {
  WriteBytes(store, "Geometry", window.saveGeometry());
  WriteBytes(store, "State", window.saveState());
  // Qt's state covers the toolbar; the menu and status bars are kept apart.
  store.WriteProfileInt(kWindowSection, "MenuBar", window.menuBar()->isVisibleTo(&window) ? 1 : 0);
  store.WriteProfileInt(kWindowSection, "StatusBar",
                        window.statusBar()->isVisibleTo(&window) ? 1 : 0);
}

void RestoreWindowLayout(QMainWindow& window, const SettingsStore& store) {
  const QByteArray geometry = ReadBytes(store, "Geometry");
  if (!geometry.isEmpty()) window.restoreGeometry(geometry);
  const QByteArray state = ReadBytes(store, "State");
  if (!state.isEmpty()) window.restoreState(state);
  window.menuBar()->setVisible(store.GetProfileInt(kWindowSection, "MenuBar", 1) != 0);
  window.statusBar()->setVisible(store.GetProfileInt(kWindowSection, "StatusBar", 1) != 0);
}

}  // namespace kelvarin
