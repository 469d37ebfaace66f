#pragma once

#include <sys/types.h>

#include <QString>

#include "settings/IniDocument.h"
#include "base/SettingsStore.h"

namespace kelvarin {

// `$XDG_CONFIG_HOME/Brevasoft/Kelvarin.conf` (`~/.config/...` when the
// variable is unset): the settings file when no `--settings FILE` is given.
QString DefaultSettingsPath();

// The settings store on an INI file (see IniText.h for the value forms).
//
// Reads come from a copy of the file held in memory, read again whenever the
// file has changed on disk, so settings written by another instance show up.
// Reading never creates or writes the file. Each write takes the file's lock
// (the same `<file>.lock` QSettings takes, so a QSettings user of the file
// waits for us and we for it), reads the file afresh, changes the one line,
// and replaces the file atomically, flushed to disk, before it returns.
// Lines the store does not own (comments, other sections such as the window
// layout) are kept as they are. A write that cannot be done returns false
// and leaves both the file and the values read unchanged.
class IniSettingsStore : public SettingsStore {
 public:
  explicit IniSettingsStore(QString path);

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

 private:
  // What tells one version of the file from another without reading it.
  struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
  };
  FileStamp StampOfFile() const;
  std::optional<std::string> RawValue(std::string_view section, std::string_view key) const;
  bool Write(std::string_view section, std::string_view key, const std::string& rawValue);

  QString path_;
  mutable IniDocument document_;
  mutable FileStamp stamp_;
};

}  // namespace kelvarin
