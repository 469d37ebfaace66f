#include "settings/IniSettingsFormat.h"

#include <QDataStream>
#include <QFileDevice>
#include <QIODevice>
#include <map>

#include "settings/IniDocument.h"
#include "settings/IniText.h"

namespace kelvarin {

namespace {

// QSettings keeps keys that have no group in the section [General]; a group
// really called General is written as [%General].
constexpr std::string_view kGeneralSection = "General";
constexpr std::string_view kByteArrayOpen = "@ByteArray(";
constexpr std::string_view kVariantOpen = "@Variant(";

QString FromCodePoints(const std::u32string& text) {
  return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

std::u32string ToCodePoints(const QString& text) {
  const QList<uint> units = text.toUcs4();
  return std::u32string(units.begin(), units.end());
}

QByteArray Latin1Inside(const QString& text, qsizetype open) {
  return text.mid(open, text.size() - open - 1).toLatin1();
}

QVariant ValueFromFile(std::string_view raw) {
  const QString text = FromCodePoints(UnescapeIniValue(raw));
  if (text.startsWith(QLatin1String("@@"))) return text.mid(1);
  if (text.endsWith(QLatin1Char(')'))) {
    if (text.startsWith(QLatin1String(kByteArrayOpen.data(), kByteArrayOpen.size()))) {
      return Latin1Inside(text, static_cast<qsizetype>(kByteArrayOpen.size()));
    }
    if (text.startsWith(QLatin1String(kVariantOpen.data(), kVariantOpen.size()))) {
      QByteArray data = Latin1Inside(text, static_cast<qsizetype>(kVariantOpen.size()));
      QDataStream stream(&data, QIODevice::ReadOnly);
      stream.setVersion(QDataStream::Qt_4_0);
      QVariant value;
      stream >> value;
      return value;
    }
  }
  return text;
}

std::string ValueToFile(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QString: {
      QString text = value.toString();
      if (text.startsWith(QLatin1Char('@'))) text.prepend(QLatin1Char('@'));
      return EscapeIniValue(ToCodePoints(text), false);
    }
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      return IniValueFromBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size())));
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
      return EscapeIniValue(ToCodePoints(value.toString()), false);
    default: {
      QByteArray data;
      QDataStream stream(&data, QIODevice::WriteOnly);
      stream.setVersion(QDataStream::Qt_4_0);
      stream << value;
      QString text = QString::fromLatin1(kVariantOpen.data(), kVariantOpen.size()) +
                     QString::fromLatin1(data) + QLatin1Char(')');
      return EscapeIniValue(ToCodePoints(text), true);
    }
  }
}

bool ReadSettingsFile(QIODevice& device, QSettings::SettingsMap& map) {
  const QByteArray text = device.readAll();
  const IniDocument document =
      IniDocument::Parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  for (const IniEntry& entry : document.Entries()) {
    QString key = FromCodePoints(UnescapeIniKey(entry.key));
    if (!entry.section.empty() && entry.section != kGeneralSection) {
      key = FromCodePoints(UnescapeIniKey(entry.section)) + QLatin1Char('/') + key;
    }
    map.insert(key, ValueFromFile(entry.value));
  }
  return true;
}

bool WriteSettingsFile(QIODevice& device, const QSettings::SettingsMap& map) {
  // Group the keys by section, in QSettings' order.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections;
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    const QString& name = it.key();
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    std::string section(kGeneralSection);
    QString key = name;
    if (slash > 0) {
      section = EscapeIniKey(ToCodePoints(name.left(slash)));
      if (section == kGeneralSection) section = "%General";
      key = name.mid(slash + 1);
    }
    sections[section].emplace_back(EscapeIniKey(ToCodePoints(key)), ValueToFile(it.value()));
  }
  std::string out;
  for (const auto& [section, entries] : sections) {
    if (!out.empty()) out += '\n';
    out += '[' + section + "]\n";
    for (const auto& [key, value] : entries) out += key + '=' + value + '\n';
  }
  if (device.write(out.data(), static_cast<qint64>(out.size())) !=
      static_cast<qint64>(out.size())) {
    return false;
  }
  // The write above only filled a buffer; a full disk shows when it is
  // flushed. QSettings renames its temporary file over ours unless we fail
  // here, even when that flush failed, and the settings file would be cut short.
  auto* file = qobject_cast<QFileDevice*>(&device);
  return file == nullptr || file->flush();
}

}  // namespace

QSettings::Format KelvarinSettingsFormat() {
  static const QSettings::Format format =
      QSettings::registerFormat(QStringLiteral("conf"), ReadSettingsFile, WriteSettingsFile);
  return format;
}

}  // namespace kelvarin
