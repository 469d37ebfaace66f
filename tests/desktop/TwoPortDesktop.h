#pragma once

// The main window started against the simulated packet engine on loopback
// TCP: two ports ("Port1 144.800 MHz", "Port2 430.500 MHz"), both digipeating
// WIDEn-N as N0CALL-10; SetUp returns once the station is connected.

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>

#include "desktop/DesktopApp.h"
#include "desktop/MainWindow.h"
#include "settings/MemorySettingsStore.h"
#include "sim/SimEngine.h"
#include "support/Recorders.h"

namespace kelvarin::test {

class TwoPortDesktop : public ::testing::Test {
 protected:
  static constexpr int kWaitMs = 5000;

  void SetUp() override {
    engine.AddPort("Port1 144.800 MHz");
    engine.AddPort("Port2 430.500 MHz");
    ASSERT_TRUE(engine.Listen(0));
    store.WriteProfileString(kSettingsSection, "ComputerName", "127.0.0.1");
    store.WriteProfileInt(kSettingsSection, "Port", engine.serverPort());
    store.WriteProfileString(kSettingsSection, "MYCALL", "N0CALL-10");
    for (int port : {0, 1}) {
      store.WriteProfileString(kSettingsSection, "MYCALL" + std::to_string(port), "N0CALL-10");
      store.WriteProfileInt(kSettingsSection, "WIDEN" + std::to_string(port), 1);
    }
    frame = std::make_unique<MainWindow>(store, clock, app);
    frame->show();
    frame->Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.rawClientCount() == 1; }, kWaitMs));
  }

  sim::SimEngine engine;
  MemorySettingsStore store;
  FixedClock clock;
  DesktopApp app{"May 31 2006"};
  std::unique_ptr<MainWindow> frame;
};

}  // namespace kelvarin::test
