#include "settings/IniSettingsStore.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "settings/IniText.h"
#include "settings/MemorySettingsStore.h"

namespace kelvarin {

namespace {

// How long a write waits for another instance holding the file's lock. A
// lock left by a process that died is taken over by QLockFile itself.
constexpr int kLockWaitMs = 10000;

std::string KeyInFile(std::string_view name) { return EscapeIniKey(Latin1ToCodePoints(name)); }

}  // namespace

QString DefaultSettingsPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Brevasoft/Kelvarin.conf");
}

IniSettingsStore::IniSettingsStore(QString path) : path_(std::move(path)) {}

IniSettingsStore::FileStamp IniSettingsStore::StampOfFile() const {
  struct stat info {};
  if (::stat(QFile::encodeName(path_).constData(), &info) != 0) return {};
  return {true, info.st_dev, info.st_ino, info.st_size,
          static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec};
}

std::optional<std::string> IniSettingsStore::RawValue(std::string_view section,
                                                      std::string_view key) const {
  const FileStamp stamp = StampOfFile();
  if (!(stamp == stamp_)) {
    if (!stamp.exists) {
      document_ = IniDocument();
      stamp_ = stamp;
    } else if (QFile file(path_); file.open(QIODevice::ReadOnly)) {
      const QByteArray text = file.readAll();
      document_ = IniDocument::Parse(std::string_view(text.constData(), text.size()));
      stamp_ = stamp;
    }
    // A file that exists but cannot be read keeps the values read last.
  }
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

bool IniSettingsStore::Write(std::string_view section, std::string_view key,
                             const std::string& rawValue) {
  // The file and its folder are created on the first write.
  if (!QFileInfo(path_).absoluteDir().mkpath(QStringLiteral("."))) return false;
  QLockFile lock(path_ + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockWaitMs)) return false;

  // Start from the file as it is now, so that what another instance wrote
  // since we last read it is kept. A file that exists but cannot be read is
  // not replaced: that would lose every setting in it.
  QByteArray text;
  if (QFile file(path_); file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) return false;
    text = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
  }
  IniDocument document = IniDocument::Parse(std::string_view(text.constData(), text.size()));
  document.SetValue(KeyInFile(section), KeyInFile(key), rawValue);
  const std::string newText = document.Text();

  QSaveFile out(path_);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(newText.data(), static_cast<qint64>(newText.size())) !=
      static_cast<qint64>(newText.size())) {
    out.cancelWriting();
    return false;
  }
  if (!out.commit()) return false;

  document_ = std::move(document);
  stamp_ = StampOfFile();
  return true;
}

}  // namespace kelvarin
