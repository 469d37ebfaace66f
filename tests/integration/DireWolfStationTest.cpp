// The station as an operator installs it, against a real Dire Wolf running
// the direwolf.conf we ship: with only the engine address set it transmits
// nothing, not even when asked to beacon or given a frame to repeat; with a
// call and a position filled into the example configuration it transmits
// exactly what that configuration says.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "integration/HeadlessProgram.h"
#include "integration/direwolf/DireWolf.h"
#include "support/TestApp.h"

namespace kelvarin {
namespace {

constexpr int kWaitMs = 20000;

using test::DireWolf;
using test::HeadlessProgram;

QString ShippedStationConfig() {
  return QFileInfo(DireWolf::ShippedConfigPath()).dir().filePath(QStringLiteral("kelvarin.conf"));
}

// `kelvarin --settings FILE --set ...` as the operator types it; its exit code.
int SetSettings(const QString& file, const QStringList& assignments) {
  QStringList args = {QStringLiteral("--headless"), QStringLiteral("--settings"), file};
  for (const QString& a : assignments) args << QStringLiteral("--set") << a;
  QProcess set;
  set.start(test::KelvarinBinary(), args);
  if (!set.waitForFinished(kWaitMs)) return -1;
  return set.exitCode();
}

// Dire Wolf's console lines for what it put on the air: "[0L] ..." for a
// frame from its low-priority queue, "[0H] ..." for a digipeated one.
QStringList Transmitted(const DireWolf& direwolf) {
  static const QRegularExpression kTransmitLine(QStringLiteral("^\\[0[HL]\\] .*$"),
                                                QRegularExpression::MultilineOption);
  QStringList lines;
  auto it = kTransmitLine.globalMatch(direwolf.log());
  while (it.hasNext()) lines << it.next().captured(0).trimmed();
  return lines;
}

bool WaitForClients(const DireWolf& direwolf, int count) {
  return QTest::qWaitFor(
      [&] { return direwolf.log().count(QString::fromLatin1(DireWolf::kRawRequestSeen)) >= count; },
      kWaitMs);
}

QString WaitForErrors(HeadlessProgram& program, const QString& text) {
  QString errors;
  (void)QTest::qWaitFor(
      [&] {
        errors += program.errors();
        return errors.contains(text);
      },
      kWaitMs);
  return errors;
}

TEST(DireWolfStationTest, FreshInstallWithOnlyTheEngineAddressTransmitsNothing) {
  test::TestApp();
  if (const QString missing = DireWolf::MissingTools(); !missing.isEmpty())
    GTEST_SKIP() << missing.toStdString();
  DireWolf direwolf;
  // RELAY is on by default, so a fresh station would repeat this one.
  ASSERT_TRUE(direwolf.Start({QStringLiteral("N0CALL-9>APRS,RELAY,WIDE2-2:>from RF")}))
      << direwolf.error().toStdString();
  const QString engine[] = {QStringLiteral("ComputerName=localhost"),
                            QStringLiteral("Port=%1").arg(direwolf.agwPort())};

  // Two fresh installs: no settings file at all (the desktop program's first
  // run), and the example configuration as the package installs it.
  QTemporaryDir dir;
  const QString empty = dir.filePath(QStringLiteral("new.conf"));
  const QString shipped = dir.filePath(QStringLiteral("kelvarin.conf"));
  ASSERT_TRUE(QFile::copy(ShippedStationConfig(), shipped));
  ASSERT_EQ(SetSettings(empty, {engine[0], engine[1]}), 0);
  ASSERT_EQ(SetSettings(shipped, {engine[0], engine[1]}), 0);

  HeadlessProgram fromNothing(empty);
  HeadlessProgram fromExample(shipped);
  ASSERT_TRUE(WaitForClients(direwolf, 2)) << direwolf.log().toStdString();
  for (HeadlessProgram* program : {&fromNothing, &fromExample}) {
    const QString errors =
        WaitForErrors(*program, QStringLiteral("Port1 sends no position report"));
    EXPECT_TRUE(errors.contains(QStringLiteral(
        "Port1 transmits nothing (no digipeat, beacon, position report or Internet to RF): no "
        "station call is set (MYCALL0 is \"NOCALL\").")))
        << errors.toStdString();
  }

  ASSERT_TRUE(direwolf.Feed()) << direwolf.error().toStdString();
  ASSERT_TRUE(fromNothing.WaitForOutput(QStringLiteral("N0CALL-9"), kWaitMs));
  fromNothing.Signal(SIGUSR1);
  fromExample.Signal(SIGUSR1);
  // Past the first timed position report (10 s after the port list) and
  // text beacon (20 s): the whole program on the real clock.
  QTest::qWait(23000);
  EXPECT_EQ(Transmitted(direwolf), QStringList()) << direwolf.log().toStdString();
  EXPECT_EQ(fromNothing.Terminate(), 0);
  EXPECT_EQ(fromExample.Terminate(), 0);
}

TEST(DireWolfStationTest, ExampleWithCallAndPositionTransmitsAsConfigured) {
  test::TestApp();
  if (const QString missing = DireWolf::MissingTools(); !missing.isEmpty())
    GTEST_SKIP() << missing.toStdString();
  DireWolf direwolf;
  ASSERT_TRUE(direwolf.Start({QStringLiteral("N0CALL-9>APRS,WIDE2-2:>hello from RF")}))
      << direwolf.error().toStdString();
  QTemporaryDir dir;
  const QString settings = dir.filePath(QStringLiteral("kelvarin.conf"));
  ASSERT_TRUE(QFile::copy(ShippedStationConfig(), settings));
  ASSERT_EQ(SetSettings(settings,
                        {QStringLiteral("Port=%1").arg(direwolf.agwPort()),
                         QStringLiteral("MYCALL0=N0CALL-10"), QStringLiteral("LATITUDE0=4903.50N"),
                         QStringLiteral("LONGITUDE0=07201.75W")}),
            0);

  HeadlessProgram kelvarin(settings);
  ASSERT_TRUE(WaitForClients(direwolf, 1)) << direwolf.log().toStdString();
  ASSERT_TRUE(direwolf.Feed()) << direwolf.error().toStdString();
  // "New Widen_N": own call inserted, so Dire Wolf sends it from its
  // high-priority queue.
  EXPECT_TRUE(direwolf.WaitForLog(
      QStringLiteral("[0H] N0CALL-9>APRS,N0CALL-10*,WIDE2-1:>hello from RF"), kWaitMs))
      << direwolf.log().toStdString();

  kelvarin.Signal(SIGUSR1);
  EXPECT_TRUE(direwolf.WaitForLog(QStringLiteral("[0L] N0CALL-10>APTQV,WIDE2-1:=4903.50N/"
                                                 "07201.75W#WIDEn-N digipeater"),
                                  kWaitMs))
      << direwolf.log().toStdString();
  const QStringList sent = Transmitted(direwolf);
  EXPECT_EQ(sent,
            (QStringList{
                QStringLiteral("[0H] N0CALL-9>APRS,N0CALL-10*,WIDE2-1:>hello from RF"),
                QStringLiteral("[0L] N0CALL-10>APTQV,WIDE2-1:>Kelvarin digipeater and gateway"),
                QStringLiteral("[0L] N0CALL-10>APTQV,WIDE2-1:=4903.50N/07201.75W#WIDEn-N "
                               "digipeater"),
            }));
  EXPECT_FALSE(kelvarin.errors().contains(QStringLiteral("transmits nothing")));
  EXPECT_EQ(kelvarin.Terminate(), 0);
}

}  // namespace
}  // namespace kelvarin
