#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <string>

#include "settings/SettingsKeys.h"

namespace kelvarin {
namespace {

// The page as a reader sees it: rendered by man with groff's warnings on, in
// a UTF-8 locale where a plain "-" would turn into a typographic hyphen.
TEST(ManPageTest, RendersWithoutWarningsAndListsEveryKey) {
  const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
  if (man.isEmpty()) GTEST_SKIP() << "man is not installed";

  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("100"));
  env.remove(QStringLiteral("MAN_KEEP_FORMATTING"));
  process.setProcessEnvironment(env);
  process.start(
      man, {QStringLiteral("--warnings"), QStringLiteral("-l"), QStringLiteral(KELVARIN_MAN_PAGE)});
  ASSERT_TRUE(process.waitForFinished(30000));
  const std::string page = process.readAllStandardOutput().toStdString();
  const std::string warnings = process.readAllStandardError().toStdString();
  ASSERT_EQ(process.exitCode(), 0) << warnings;
  EXPECT_EQ(warnings, "");

  for (const SettingsKeyRow& row : SettingsKeyTable()) {
    const std::string shown = DisplayPattern(row.pattern);
    EXPECT_NE(page.find(shown), std::string::npos) << shown << " is not on the page";
  }
  for (const char* text :
       {"--headless", "--settings FILE", "--set KEY=VALUE", "--get KEY", "SIGINT, SIGTERM",
        "SIGHUP", "SIGUSR1", "/etc/kelvarin/kelvarin.conf", "MYCALL0=N0CALL-10"}) {
    EXPECT_NE(page.find(text), std::string::npos) << text << " is not on the page";
  }
}

}  // namespace
}  // namespace kelvarin
