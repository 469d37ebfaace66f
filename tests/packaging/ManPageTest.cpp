#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <string>
#include <vector>

#include "settings/SettingsKeys.h"

namespace kelvarin {
namespace {

QString ManDir() { return QStringLiteral(KELVARIN_BUILD_DIR "/man/"); }

// The page as a reader sees it: rendered by man with groff's warnings on, in
// a UTF-8 locale where a plain "-" would turn into a typographic hyphen.
// Empty when man failed or warned; the warnings are in `warnings`.
std::string Render(const QString& man, const QString& page, std::string* warnings) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("100"));
  env.remove(QStringLiteral("MAN_KEEP_FORMATTING"));
  process.setProcessEnvironment(env);
  process.start(man, {QStringLiteral("--warnings"), QStringLiteral("-l"), page});
  if (!process.waitForFinished(30000)) return {};
  *warnings = process.readAllStandardError().toStdString();
  if (process.exitCode() != 0 || !warnings->empty()) return {};
  return process.readAllStandardOutput().toStdString();
}

struct PageCase {
  const char* name;
  bool listsKeys;
  std::vector<const char*> texts;
};

// Every program shipped has a page; the two station programs' pages list
// every settings key from the program's own table.
TEST(ManPageTest, EveryProgramsPageRendersWithoutWarnings) {
  const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
  if (man.isEmpty()) GTEST_SKIP() << "man is not installed";
  const std::vector<PageCase> pages = {
      {"kelvarin.1",
       true,
       {"--headless", "--settings FILE", "--set KEY=VALUE", "--get KEY", "SIGINT, SIGTERM",
        "SIGHUP", "SIGUSR1", "/etc/kelvarin/kelvarin.conf", "MYCALL0=N0CALL-10", "kelvarind(1)"}},
      {"kelvarind.1",
       true,
       {"--headless", "--settings FILE", "--set KEY=VALUE", "--get KEY", "SIGINT, SIGTERM",
        "SIGHUP", "SIGUSR1", "/etc/kelvarin/kelvarin.conf", "systemctl reload kelvarin"}},
      {"kelvarin-sim.1", false, {"TX port 0 N0CALL-9>APRS,N0CALL-10*,WIDE2-1:>hello"}},
  };
  for (const PageCase& c : pages) {
    SCOPED_TRACE(c.name);
    std::string warnings;
    const std::string page = Render(man, ManDir() + QString::fromLatin1(c.name), &warnings);
    ASSERT_FALSE(page.empty()) << warnings;
    for (const char* text : c.texts) {
      EXPECT_NE(page.find(text), std::string::npos) << text << " is not on the page";
    }
    if (!c.listsKeys) continue;
    for (const SettingsKeyRow& row : SettingsKeyTable()) {
      const std::string shown = DisplayPattern(row.pattern);
      EXPECT_NE(page.find(shown), std::string::npos) << shown << " is not on the page";
    }
  }
}

// The simulator's page is written by hand: it must name every option that
// `kelvarin-sim --help` lists.
TEST(ManPageTest, SimulatorPageNamesEveryOption) {
  const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
  if (man.isEmpty()) GTEST_SKIP() << "man is not installed";
  std::string warnings;
  const std::string page = Render(man, ManDir() + QStringLiteral("kelvarin-sim.1"), &warnings);
  ASSERT_FALSE(page.empty()) << warnings;

  QProcess sim;
  sim.start(QStringLiteral(KELVARIN_BUILD_DIR "/bin/kelvarin-sim"), {QStringLiteral("--help")});
  ASSERT_TRUE(sim.waitForFinished(30000));
  const QString help = QString::fromLocal8Bit(sim.readAllStandardOutput());
  const QRegularExpression option(QStringLiteral("^  (?:-\\w, )?(--[\\w-]+)"),
                                  QRegularExpression::MultilineOption);
  int options = 0;
  for (auto it = option.globalMatch(help); it.hasNext(); ++options) {
    const std::string name = it.next().captured(1).toStdString();
    EXPECT_NE(page.find(name), std::string::npos) << name << " is not on the page";
  }
  EXPECT_GT(options, 10) << help.toStdString();
}

}  // namespace
}  // namespace kelvarin
