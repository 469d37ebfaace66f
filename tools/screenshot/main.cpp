// kelvarin-screenshot: runs the desktop window against a packet engine for a
// few seconds and saves a picture of it, for the README. It uses the same
// main window as the program; run it under the offscreen platform.
//   kelvarin-screenshot --settings FILE [--out PNG] [--seconds N] [--tab N]
//                       [--page TITLE --page-out PNG]...
//                       [--statistics TAB --statistics-out PNG]...
// With --page, the property sheet is opened on that page ("Monitor",
// "Port1::Digi") and a picture of it goes to the matching --page-out. With
// --statistics, the Station Statistics window is opened from its command on
// that tab ("Counters", "Heard") and pictured to the matching
// --statistics-out.
#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "desktop/DesktopApp.h"
#include "desktop/MainWindow.h"
#include "desktop/properties/PropertySheet.h"
#include "desktop/statistics/StationStatisticsWindow.h"
#include "monitor/MonitorArea.h"
#include "monitor/MonitorTabBar.h"
#include "settings/IniSettingsStore.h"
#include "station/Station.h"
#include "station/SystemClock.h"

int main(int argc, char** argv) {
  using namespace kelvarin;
  QApplication qapp(argc, argv);
  QCommandLineParser parser;
  parser.addOption({"settings", "Settings file.", "FILE"});
  parser.addOption({"out", "Picture to write.", "PNG"});
  parser.addOption({"seconds", "How long to run first.", "N", "8"});
  parser.addOption({"tab", "Tab to show.", "N", "0"});
  parser.addOption({"page", "Property page to picture.", "TITLE"});
  parser.addOption({"page-out", "Picture of that page.", "PNG"});
  parser.addOption({"statistics", "Tab of the statistics window to picture.", "TAB"});
  parser.addOption({"statistics-out", "Picture of that tab.", "PNG"});
  parser.process(qapp);
  if (!parser.isSet("settings") || (!parser.isSet("out") && !parser.isSet("statistics-out"))) {
    std::fputs("kelvarin-screenshot: --settings and --out or --statistics-out are needed\n",
               stderr);
    return 2;
  }
  DesktopApp app;
  DesktopApp::SetCompanyKey();
  IniSettingsStore store(parser.value("settings"));
  SystemClock clock;
  MainWindow frame(store, clock, app);
  frame.resize(960, 640);
  frame.show();
  frame.Start();
  int code = 1;
  QTimer::singleShot(parser.value("seconds").toInt() * 1000, &frame, [&] {
    frame.monitors().tabs().setCurrentIndex(parser.value("tab").toInt());
    QApplication::processEvents();
    code = !parser.isSet("out") || frame.grab().save(parser.value("out")) ? 0 : 1;
    const QStringList statisticsTabs = parser.values("statistics");
    const QStringList statisticsOuts = parser.values("statistics-out");
    for (qsizetype i = 0; i < statisticsTabs.size() && i < statisticsOuts.size(); ++i) {
      frame.actions().statistics->trigger();
      StationStatisticsWindow& window = *frame.statisticsWindow();
      window.resize(760, 520);
      int tab = 0;
      while (tab < window.tabs().count() && window.tabs().tabText(tab) != statisticsTabs[i]) ++tab;
      if (tab == window.tabs().count()) code = 1;
      window.tabs().setCurrentIndex(tab);
      window.Refresh();
      QApplication::processEvents();
      if (!window.grab().save(statisticsOuts[i])) code = 1;
    }
    const QStringList pages = parser.values("page");
    const QStringList pageOuts = parser.values("page-out");
    const std::vector<std::string> ports = frame.station().core().PortMonitorNames();
    for (qsizetype i = 0; i < pages.size() && i < pageOuts.size(); ++i) {
      PropertySheet sheet(store, ports, &frame);
      sheet.show();
      if (!sheet.SelectTitle(pages[i])) code = 1;
      QApplication::processEvents();
      if (!sheet.grab().save(pageOuts[i])) code = 1;
      sheet.reject();
    }
    frame.close();
    QApplication::quit();
  });
  QApplication::exec();
  return code;
}
