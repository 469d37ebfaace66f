#pragma once

#include <QString>
#include <functional>

#include "base/SettingsStore.h"
#include "settings/IniDocument.h"

namespace kelvarin {

// `$XDG_CONFIG_HOME/Brevasoft/Kelvarin.conf` (`~/.config/...` when the
// variable is unset): the settings file when no `--settings FILE` is given.
QString DefaultSettingsPath();

// The settings store on an INI file (see IniText.h for the value forms).
//
// Reads come from a copy of the file held in memory. The file is read only
// when the program (re)loads its settings: Load() at start, Reload() (a
// SIGHUP, the property sheet closing), and with each of its own writes; it
// is read whole at one instant (see ReadFileSnapshot), so an editor
// rewriting it in place cannot hand the station half a file. Reading never
// creates or writes the file.
//
// Each write takes the file's lock (the same `<file>.lock` QSettings takes,
// so a QSettings user of the file waits for us and we for it), reads the file
// afresh, changes the one line, and replaces the file atomically, flushed to
// disk, before it returns. Lines the store does not own (comments, other
// sections such as the window layout) are kept as they are. A write that
// cannot be done returns false, leaves both the file and the values read
// unchanged, and is reported through the failure handler.
class IniSettingsStore : public SettingsStore {
 public:
  // Reads the file (Load()).
  explicit IniSettingsStore(QString path);

  // The first read, at start. A missing file is a first run: every setting
  // at its default. A file that exists but cannot be read gives the reason,
  // and the program must not run on defaults in its place.
  std::optional<std::string> Load();
  // What Load() found when the store was made.
  const std::optional<std::string>& loadProblem() const { return loadProblem_; }
  // A missing, unreadable or unusable file (no [SETTINGS] group, or bytes no
  // settings file holds) keeps the values in force; the answer says why.
  std::optional<std::string> Reload() override;

  int GetProfileInt(std::string_view section, std::string_view key, int def) const override;
  std::string GetProfileString(std::string_view section, std::string_view key,
                               std::string_view def) const override;
  std::optional<std::vector<std::uint8_t>> GetProfileBinary(std::string_view section,
                                                            std::string_view key) const override;
  bool WriteProfileInt(std::string_view section, std::string_view key, int value) override;
  bool WriteProfileString(std::string_view section, std::string_view key,
                          std::string_view value) override;
  bool WriteProfileBinary(std::string_view section, std::string_view key,
                          std::span<const std::uint8_t> bytes) override;

  const QString& path() const { return path_; }
  // Why the last write failed, for the operator.
  const std::string& lastWriteError() const { return lastWriteError_; }
  // Called with a line for the operator whenever a write fails.
  void SetWriteFailureHandler(std::function<void(const std::string&)> handler) {
    onWriteFailure_ = std::move(handler);
  }

 private:
  std::optional<std::string> RawValue(std::string_view section, std::string_view key) const;
  bool Write(std::string_view section, std::string_view key, const std::string& rawValue);
  bool FailWrite(std::string_view key, std::string reason);

  QString path_;
  std::string localPath_;
  IniDocument document_;
  std::optional<std::string> loadProblem_;
  std::string lastWriteError_;
  std::function<void(const std::string&)> onWriteFailure_;
};

}  // namespace kelvarin
