// The example configuration we ship (packaging/kelvarin.conf) read through
// the real settings file store: its comments are comments, its values are the
// recommended ones, and filling in the call and position is all a station
// needs before it transmits.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "digi/PortRecord.h"
#include "gateway/I2rfSettings.h"
#include "settings/IniSettingsStore.h"
#include "station/TransmitWarnings.h"

namespace kelvarin {
namespace {

QString ShippedConfig() {
  QString source = QString::fromLocal8Bit(qgetenv("KELVARIN_SOURCE"));
  if (source.isEmpty()) source = QStringLiteral(KELVARIN_SOURCE_DIR);
  return source + QStringLiteral("/packaging/kelvarin.conf");
}

TEST(ExampleConfig, LoadsWithTheRecommendedValuesAndTransmitsNothingUntilCallAndPositionAreSet) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("kelvarin.conf"));
  ASSERT_TRUE(QFile::copy(ShippedConfig(), path)) << ShippedConfig().toStdString();
  IniSettingsStore store(path);

  // Every key the file sets reads back as written: no comment line was
  // taken for a key, no key for a comment.
  const struct {
    const char* key;
    const char* value;
  } expected[] = {
      {"ComputerName", "localhost"},
      {"Port", "8000"},
      {"MYCALL0", "NOCALL"},
      {"APRSERVER", "rotate.aprs2.net:14580"},
      {"APRSRVLOGIN", ""},
      {"APRSRVPASSWORD", ""},
      {"APRSRVCONNECTSTARTUP", "0"},
      {"IGATERULES", "1"},
      {"BTEXT0", "Kelvarin digipeater and gateway"},
      {"PHG0", ""},
      {"POSTEXT0", "WIDEn-N digipeater"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(store.GetProfileString(kSettingsSection, e.key, "<missing>"), e.value) << e.key;
  }
  // A key that is only shown in a comment is not set.
  EXPECT_EQ(store.GetProfileString(kSettingsSection, "ALIAS0-0", "<missing>"), "<missing>");
  EXPECT_EQ(store.GetProfileString(kSettingsSection, "I2RF_FILTER-0", "<missing>"), "<missing>");

  // The port record as the station loads it: "New Widen_N" and a 30 s
  // duplicate window.
  PortRecord port = CreatePortRecord(store, 0);
  EXPECT_TRUE(port.enabled);
  EXPECT_TRUE(port.wideN);
  EXPECT_TRUE(port.wideNAsTraceN);
  EXPECT_EQ(port.wideNLimit, 2);
  EXPECT_EQ(port.maxHops, 4);
  EXPECT_FALSE(port.relay || port.wide || port.wideSub || port.trace || port.traceN);
  EXPECT_EQ(port.dupeTime, 30);
  EXPECT_TRUE(port.aliases.empty());
  EXPECT_EQ(port.rf2iMode, kRf2iEverything);
  EXPECT_EQ(port.position.period, 30 * 60);
  EXPECT_EQ(port.position.viaPath, "WIDE2-1");
  EXPECT_EQ(port.position.symbol, '#');
  EXPECT_EQ(port.position.symbolTable, '/');
  EXPECT_EQ(port.beacon.period, 60 * 60);
  EXPECT_EQ(port.beacon.viaPath, "WIDE2-1");

  const I2rfSettings i2rf = LoadI2rfSettings(store);
  EXPECT_EQ(i2rf.viaPath, "WIDE1-1");
  EXPECT_TRUE(i2rf.filter.empty());
  EXPECT_EQ(i2rf.msg, 1);
  EXPECT_EQ(i2rf.fixed + i2rf.vehicle + i2rf.weather + i2rf.digi + i2rf.object, 0);

  // As shipped: the call and the position are missing, and nothing else is.
  std::vector<PortRecord> ports{port};
  const auto warnings = TransmitWarnings(ports);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_TRUE(warnings[0].starts_with("Port1 transmits nothing")) << warnings[0];
  EXPECT_TRUE(warnings[1].starts_with("Port1 sends no position report")) << warnings[1];

  // Filled in (as --set writes them), the comments stay and the station is ready.
  ASSERT_TRUE(store.WriteProfileString(kSettingsSection, "MYCALL0", "N0CALL-10"));
  ASSERT_TRUE(store.WriteProfileString(kSettingsSection, "LATITUDE0", "4903.50N"));
  ASSERT_TRUE(store.WriteProfileString(kSettingsSection, "LONGITUDE0", "07201.75W"));
  LoadPortRecord(ports[0], store);
  EXPECT_TRUE(TransmitWarnings(ports).empty());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("; Your call on radio port 0"));
  EXPECT_TRUE(text.contains("\nMYCALL0=N0CALL-10\n"));
}

}  // namespace
}  // namespace kelvarin
