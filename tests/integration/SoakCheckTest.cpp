// The simulator's soak check against the real station: its table of expected
// rewrites must agree with the digipeater, or a long soak would report
// mistakes that are the simulator's own. A short run at a modest rate.

#include <gtest/gtest.h>

#include <QTest>
#include <optional>
#include <string>

#include "settings/MemorySettingsStore.h"
#include "station/Station.h"
#include "sim/SimEngine.h"
#include "sim/SoakRunner.h"
#include "support/Recorders.h"
#include "support/TestApp.h"

namespace kelvarin {
namespace {

TEST(SoakCheckTest, EveryFrameOfAShortSoakIsRightAndNothingIsLost) {
  test::TestApp();
  sim::SimEngine engine;
  MemorySettingsStore store;
  for (int port = 0; port < 4; ++port) {
    engine.AddPort("Port" + std::to_string(port + 1));
    store.WriteProfileString(kSettingsSection, "MYCALL" + std::to_string(port),
                             std::string(sim::kSoakStationCall));
    store.WriteProfileInt(kSettingsSection, "WIDEN" + std::to_string(port), 1);
  }
  ASSERT_TRUE(engine.Listen(0));
  engine.SetRecordTransmissions(false);
  store.WriteProfileString(kSettingsSection, "ComputerName", "127.0.0.1");
  store.WriteProfileInt(kSettingsSection, "Port", engine.serverPort());
  test::RecordingMonitor monitor;
  test::FixedClock clock;
  Station station(store, monitor, clock, Station::ConnectFailurePolicy::RetryQuietly);

  sim::SoakRunner soak(engine, {.rate = 300, .durationSeconds = 2, .progressSeconds = 0});
  QStringList mistakes;
  QObject::connect(&soak, &sim::SoakRunner::Mistake,
                   [&](const QString& text) { mistakes.append(text); });
  std::optional<sim::SoakResult> result;
  QObject::connect(&soak, &sim::SoakRunner::Finished,
                   [&](const sim::SoakResult& r) { result = r; });
  QObject::connect(&engine, &sim::SimEngine::RawFramesRequested, &soak, &sim::SoakRunner::Start);
  station.ConnectEngine();
  ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));

  EXPECT_TRUE(mistakes.isEmpty()) << mistakes.join('\n').toStdString();
  EXPECT_GT(result->heard, 400u);
  EXPECT_GT(result->duplicates, 0u);
  EXPECT_GT(result->right, 0u);
  EXPECT_EQ(result->right, result->toDigipeat);
  EXPECT_EQ(result->wrong, 0u);
  EXPECT_EQ(result->lost, 0u);
}

}  // namespace
}  // namespace kelvarin
