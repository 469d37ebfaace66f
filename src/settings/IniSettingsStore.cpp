#include "settings/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include "settings/IniText.h"
#include "settings/MemorySettingsStore.h"
#include "settings/SettingsFile.h"

namespace kelvarin {

namespace {

// How long a write waits for another instance holding the file's lock. A
// lock left by a process that died is taken over by QLockFile itself.
constexpr int kLockWaitMs = 10000;

std::string KeyInFile(std::string_view name) { return EscapeIniKey(Latin1ToCodePoints(name)); }

// What makes a file unfit to replace the settings in force: an editor's
// half-written or emptied file has no [SETTINGS] group yet, and no settings
// file holds a zero byte.
std::optional<std::string> Unusable(std::string_view text, const IniDocument& document) {
  if (text.find('\0') != std::string_view::npos) return "it is not a settings file";
  if (!document.HasSection(KeyInFile(kSettingsSection))) return "it has no [SETTINGS] group";
  return std::nullopt;
}

}  // namespace

QString DefaultSettingsPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Brevasoft/Kelvarin.conf");
}

IniSettingsStore::IniSettingsStore(QString path)
    : path_(std::move(path)), localPath_(QFile::encodeName(path_).toStdString()) {
  loadProblem_ = Load();
}

std::optional<std::string> IniSettingsStore::Load() {
  const FileSnapshot file = ReadFileSnapshot(localPath_);
  switch (file.status) {
    case FileSnapshot::Status::Missing:
      document_ = IniDocument();
      return std::nullopt;
    case FileSnapshot::Status::Unreadable:
      return file.error;
    case FileSnapshot::Status::Read:
      break;
  }
  document_ = IniDocument::Parse(file.text);
  return std::nullopt;
}

std::optional<std::string> IniSettingsStore::Reload() {
  const FileSnapshot file = ReadFileSnapshot(localPath_);
  std::optional<std::string> problem;
  IniDocument document;
  switch (file.status) {
    case FileSnapshot::Status::Missing:
      // Still a first run: nothing was read before, so nothing is kept.
      if (!document_.HasSection(KeyInFile(kSettingsSection))) return std::nullopt;
      problem = "it is missing";
      break;
    case FileSnapshot::Status::Unreadable:
      problem = "it cannot be read: " + file.error;
      break;
    case FileSnapshot::Status::Read:
      document = IniDocument::Parse(file.text);
      problem = Unusable(file.text, document);
      // Without settings in force (a first run) there is nothing to keep.
      if (problem && file.text.find('\0') == std::string::npos &&
          !document_.HasSection(KeyInFile(kSettingsSection))) {
        problem.reset();
      }
      break;
  }
  if (problem)
    return "The settings file " + localPath_ + " was not read again (" + *problem +
           "); the settings in force are kept.";
  document_ = std::move(document);
  return std::nullopt;
}

std::optional<std::string> IniSettingsStore::RawValue(std::string_view section,
                                                      std::string_view key) const {
  return document_.Value(KeyInFile(section), KeyInFile(key));
}

int IniSettingsStore::GetProfileInt(std::string_view section, std::string_view key, int def) const {
  const auto raw = RawValue(section, key);
  return raw ? ParseStoredInt(IniValueToText(*raw), def) : def;
}

std::string IniSettingsStore::GetProfileString(std::string_view section, std::string_view key,
                                               std::string_view def) const {
  const auto raw = RawValue(section, key);
  return raw ? IniValueToText(*raw) : std::string(def);
}

std::optional<std::vector<std::uint8_t>> IniSettingsStore::GetProfileBinary(
    std::string_view section, std::string_view key) const {
  const auto raw = RawValue(section, key);
  return raw ? IniValueToBytes(*raw) : std::nullopt;
}

bool IniSettingsStore::WriteProfileInt(std::string_view section, std::string_view key, int value) {
  return Write(section, key, std::to_string(value));
}

bool IniSettingsStore::WriteProfileString(std::string_view section, std::string_view key,
                                          std::string_view value) {
  return Write(section, key, IniValueFromText(value));
}

bool IniSettingsStore::WriteProfileBinary(std::string_view section, std::string_view key,
                                          std::span<const std::uint8_t> bytes) {
  return Write(section, key, IniValueFromBytes(bytes));
}

bool IniSettingsStore::FailWrite(std::string_view key, std::string reason) {
  lastWriteError_ = std::move(reason);
  if (onWriteFailure_) {
    onWriteFailure_("Could not write " + std::string(key) + " to the settings file " + localPath_ +
                    " (" + lastWriteError_ + "); the file is unchanged.");
  }
  return false;
}

bool IniSettingsStore::Write(std::string_view section, std::string_view key,
                             const std::string& rawValue) {
  // The file and its folder are created on the first write.
  if (!QFileInfo(path_).absoluteDir().mkpath(QStringLiteral("."))) {
    return FailWrite(key, "its folder cannot be made");
  }
  QLockFile lock(path_ + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockWaitMs)) return FailWrite(key, "another program holds its lock");

  // Start from the file as it is now, so that what another instance wrote
  // since we last read it is kept. A file that exists but cannot be read is
  // not replaced: that would lose every setting in it.
  const FileSnapshot file = ReadFileSnapshot(localPath_, false);
  if (file.status == FileSnapshot::Status::Unreadable) {
    return FailWrite(key, "it cannot be read: " + file.error);
  }
  IniDocument document = IniDocument::Parse(file.text);
  document.SetValue(KeyInFile(section), KeyInFile(key), rawValue);
  std::string error;
  if (!WriteFileAtomically(localPath_, document.Text(), error)) return FailWrite(key, error);
  document_ = std::move(document);
  lastWriteError_.clear();
  return true;
}

}  // namespace kelvarin
