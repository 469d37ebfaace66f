#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "base/SettingsStore.h"
#include "desktop/AboutBox.h"
#include "desktop/DesktopApp.h"
#include "desktop/MainWindow.h"
#include "desktop/TrayIcon.h"
#include "desktop/WindowLayout.h"
#include "settings/MemorySettingsStore.h"
#include "station/Station.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

// Answers whatever modal window comes up next, from inside its own event
// loop, and remembers what it saw.
class ModalAnswerer {
 public:
  explicit ModalAnswerer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      // A box made again in the same place has the same address: mark the
      // one answered rather than remembering where it was.
      if (!modal || modal->property("answered").toBool()) return;
      modal->setProperty("answered", true);
      ++seen;
      answer_(modal);
    });
    timer_.start();
  }
  int seen = 0;

 private:
  std::function<void(QWidget*)> answer_;
  QTimer timer_;
};

// A port nobody listens on: bound once, then closed again.
quint16 ClosedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() : app("May 31 2006") {
    store.WriteProfileString(kSettingsSection, "ComputerName", "127.0.0.1");
    store.WriteProfileInt(kSettingsSection, "Port", ClosedPort());
  }
  void ListenAsEngine() {
    ASSERT_TRUE(engine.listen(QHostAddress::LocalHost, 0));
    store.WriteProfileInt(kSettingsSection, "Port", engine.serverPort());
  }
  std::unique_ptr<MainWindow> MakeFrame() {
    auto frame = std::make_unique<MainWindow>(store, clock, app);
    frame->SetUrlOpener([this](const QUrl& url, const std::function<void()>&) {
      opened.push_back(url);
      return openerAccepts;
    });
    return frame;
  }

  MemorySettingsStore store;
  test::FixedClock clock;
  DesktopApp app;
  QTcpServer engine;
  std::vector<QUrl> opened;
  bool openerAccepts = true;
};

std::vector<QString> TextsOf(const QList<QAction*>& actions) {
  std::vector<QString> texts;
  for (const QAction* action : actions) {
    if (!action->isSeparator()) texts.push_back(action->text());
  }
  return texts;
}

TEST_F(MainWindowTest, MenusCarryTheCommandsInOrder) {
  auto frame = MakeFrame();
  const QList<QAction*> menus = frame->menuBar()->actions();
  ASSERT_EQ(menus.size(), 4);
  const std::vector<std::vector<QString>> expected = {
      {"&File", "Properties...", "Send Report...", "E&xit"},
      {"&View", "Menu Bar", "&Toolbar", "&Status Bar", "Station Statistics"},
      {"&Actions", "Send Beacon", "Connect to Packet Engine", "Connect to APRS Server..."},
      {"&Help", "&About Kelvarin...", "Help"},
  };
  for (int i = 0; i < 4; ++i) {
    std::vector<QString> texts{menus[i]->text()};
    for (const QString& text : TextsOf(menus[i]->menu()->actions())) texts.push_back(text);
    EXPECT_EQ(texts, expected[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Kelvarin"));
  EXPECT_TRUE(frame->actions().connectEngine->isCheckable());
  EXPECT_TRUE(frame->actions().connectAprsServer->isCheckable());
}

// The tool bar shows icons only: each button explains itself as a tool tip
// and, while the pointer rests on it, in the status bar.
TEST_F(MainWindowTest, ToolBarButtonsCarryTheirCommandAsTips) {
  auto frame = MakeFrame();
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  auto* toolBar = frame->findChild<QToolBar*>();
  QStringList tips;
  for (QAction* action : toolBar->actions()) {
    if (action->isSeparator()) continue;
    EXPECT_EQ(action->statusTip(), action->toolTip());
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->toolTip(), action->toolTip());
    tips << action->toolTip();
  }
  EXPECT_EQ(tips,
            (QStringList{"Properties", "Station Statistics", "Send Beacon",
                         "Connect to Packet Engine", "Connect to APRS Server", "About Kelvarin",
                         "Help"}));
  QWidget* beacon = toolBar->widgetForAction(frame->actions().sendBeacon);
  QTest::mouseMove(beacon);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return frame->statusBar()->currentMessage() == QStringLiteral("Send Beacon"); }));
}

TEST_F(MainWindowTest, ViewCommandsShowAndHideTheBarsAndTheLayoutIsKept) {
  {
    auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    EXPECT_TRUE(frame->actions().toolBar->isChecked());
    frame->actions().toolBar->trigger();
    frame->actions().statusBar->trigger();
    frame->actions().menuBar->trigger();
    EXPECT_FALSE(frame->findChild<QToolBar*>()->isVisible());
    EXPECT_FALSE(frame->statusBar()->isVisible());
    EXPECT_FALSE(frame->menuBar()->isVisible());
    EXPECT_FALSE(frame->actions().toolBar->isChecked());
    // Hidden, the menu bar's commands still answer their shortcuts.
    QTest::keyClick(frame.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(frame->menuBar()->isVisible());
    frame->actions().exit->trigger();
    EXPECT_FALSE(frame->isVisible());
  }
  // The layout went outside [SETTINGS] and comes back with the next window.
  EXPECT_TRUE(store.GetProfileBinary(kWindowSection, "Geometry"));
  EXPECT_FALSE(store.GetProfileBinary(kSettingsSection, "Geometry"));
  auto again = MakeFrame();
  again->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(again.get()));
  EXPECT_FALSE(again->findChild<QToolBar*>()->isVisible());
  EXPECT_FALSE(again->statusBar()->isVisible());
  EXPECT_TRUE(again->menuBar()->isVisible());
  EXPECT_FALSE(again->actions().toolBar->isChecked());
  EXPECT_FALSE(again->actions().statusBar->isChecked());
}

// Started without an engine, the retry box asks before the window appears;
// Yes tries again (and the window waits for that attempt), No leaves the
// station running without a connection and the command unchecked. Either way
// the window appears only once the box is answered.
TEST_F(MainWindowTest, RetryBoxComesBeforeTheWindowWhateverTheAnswer) {
  struct Case {
    const char* name;
    std::vector<QMessageBox::StandardButton> answers;
    bool engineComesUp;  // started while the first box is open
    bool connected;
  };
  const Case cases[] = {
      {"No at once", {QMessageBox::No}, false, false},
      {"Yes, still down, then No", {QMessageBox::Yes, QMessageBox::No}, false, false},
      {"Yes after the engine came up", {QMessageBox::Yes}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.close();
    store.WriteProfileInt(kSettingsSection, "Port", ClosedPort());
    auto frame = MakeFrame();
    std::vector<QString> texts;
    std::vector<bool> windowShownDuringBox;
    ModalAnswerer answerer([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_TRUE(box);
      texts.push_back(box->text());
      windowShownDuringBox.push_back(frame->isVisible());
      EXPECT_EQ(box->windowTitle(), QStringLiteral("Kelvarin"));
      EXPECT_EQ(box->icon(), QMessageBox::Information);
      EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
      if (c.engineComesUp && texts.size() == 1) ListenAsEngine();
      box->button(c.answers.at(texts.size() - 1))->click();
    });
    frame->StartAndShow();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(frame->actions().connectEngine->isChecked());  // connecting
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isVisible(); }));
    EXPECT_EQ(answerer.seen, static_cast<int>(c.answers.size()));
    EXPECT_EQ(texts.front(), QStringLiteral("Failed to connect to TQV Packet Engine\nTry again?"));
    EXPECT_EQ(windowShownDuringBox, std::vector<bool>(c.answers.size(), false));
    QTest::qWait(50);
    EXPECT_EQ(answerer.seen, static_cast<int>(c.answers.size()));  // no further box
    EXPECT_EQ(frame->station().hasEngineConnection(), c.connected);
    EXPECT_EQ(frame->actions().connectEngine->isChecked(), c.connected);
  }
}

// With the engine running no box comes at all and the window appears once
// the connection stands.
TEST_F(MainWindowTest, WindowAppearsOnceTheEngineIsConnected) {
  ListenAsEngine();
  auto frame = MakeFrame();
  ModalAnswerer answerer([](QWidget* modal) { modal->close(); });
  frame->StartAndShow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isVisible(); }));
  EXPECT_TRUE(engine.hasPendingConnections() || engine.waitForNewConnection(1000));
  EXPECT_EQ(answerer.seen, 0);
}

TEST_F(MainWindowTest, EngineCommandConnectsAndDisconnectsWithItsCheckMark) {
  ListenAsEngine();
  auto frame = MakeFrame();
  frame->Start();
  ASSERT_TRUE(engine.waitForNewConnection(5000));
  QTcpSocket* peer = engine.nextPendingConnection();
  // The engine is asked for its port list: one 36-byte 'G' unit.
  ASSERT_TRUE(QTest::qWaitFor([&] { return peer->bytesAvailable() >= 36; }));
  EXPECT_EQ(peer->readAll().at(4), 'G');
  EXPECT_TRUE(frame->actions().connectEngine->isChecked());

  frame->actions().connectEngine->trigger();
  EXPECT_FALSE(frame->station().hasEngineConnection());
  EXPECT_FALSE(frame->actions().connectEngine->isChecked());
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return peer->state() != QAbstractSocket::ConnectedState || peer->waitForDisconnected(10);
  }));

  frame->actions().connectEngine->trigger();
  EXPECT_TRUE(frame->actions().connectEngine->isChecked());
  EXPECT_TRUE(engine.waitForNewConnection(5000));
}

TEST_F(MainWindowTest, AprsCommandWaitsForTheServerDialog) {
  auto frame = MakeFrame();
  int dialogs = 0;
  frame->SetServerDialog([&](QWidget*) {
    ++dialogs;
    return false;  // the user cancelled
  });
  frame->actions().connectAprsServer->trigger();
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(frame->station().hasAprsClient());
  EXPECT_FALSE(frame->actions().connectAprsServer->isChecked());
}

// Help looks below the current directory first, then beside the program,
// then in the installed share directory; with none of them, or when nothing
// opens the page, a box names the paths so the operator can open it.
TEST_F(MainWindowTest, HelpOpensThePageFromTheFirstPlaceThatHasIt) {
  struct Case {
    const char* name;
    std::vector<QString> present;  // relative to the root of the scratch tree
    QString opened;                // empty: the box comes
  };
  const QString cwdPage = QStringLiteral("work/help/index.html");
  const QString besidePage = QStringLiteral("prefix/bin/help/index.html");
  const QString sharePage = QStringLiteral("prefix/share/kelvarin/help/index.html");
  const Case cases[] = {
      {"all three: the current directory wins", {cwdPage, besidePage, sharePage}, cwdPage},
      {"installed copy beside the program", {besidePage, sharePage}, besidePage},
      {"installed copy in share", {sharePage}, sharePage},
      {"none", {}, QString()},
  };
  const QString oldCwd = QDir::currentPath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath(QStringLiteral("work"));
    QDir(root.path()).mkpath(QStringLiteral("prefix/bin"));
    for (const QString& page : c.present) {
      ASSERT_TRUE(QDir(root.path()).mkpath(QFileInfo(page).path()));
      QFile file(root.filePath(page));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir::setCurrent(root.filePath(QStringLiteral("work"))));
    auto frame = MakeFrame();
    frame->SetProgramDir(root.filePath(QStringLiteral("prefix/bin")));
    opened.clear();
    QString shown;
    ModalAnswerer answerer([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_TRUE(box);
      EXPECT_EQ(box->windowTitle(), QStringLiteral("Kelvarin"));
      shown = box->text() + QLatin1Char('\n') + box->informativeText();
      box->accept();
    });
    frame->actions().help->trigger();
    QDir::setCurrent(oldCwd);
    if (c.opened.isEmpty()) {
      EXPECT_TRUE(opened.empty());
      EXPECT_EQ(shown, QStringLiteral("The help page was not found.\nLooked for:\n%1\n%2\n%3")
                           .arg(root.filePath(cwdPage), root.filePath(besidePage),
                                root.filePath(sharePage)));
    } else {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], QUrl::fromLocalFile(root.filePath(c.opened)));
      EXPECT_EQ(answerer.seen, 0);
    }
  }
}

TEST_F(MainWindowTest, HelpAndReportNameWhatTheyCouldNotOpen) {
  auto frame = MakeFrame();
  frame->actions().sendReport->trigger();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].scheme(), QStringLiteral("mailto"));
  EXPECT_EQ(opened[0].path(), QStringLiteral("kelvarin-support@brevasoft.com"));
  EXPECT_TRUE(opened[0].query(QUrl::FullyDecoded).contains("subject=Kelvarin Report"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // Nothing took the URL: the user is told, with what to open by hand.
  openerAccepts = false;
  std::vector<QMessageBox*> boxes;
  std::vector<QString> texts;
  std::vector<QString> details;
  ModalAnswerer answerer([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Kelvarin"));
    texts.push_back(box->text());
    details.push_back(box->informativeText());
    if (texts.size() == 1) EXPECT_EQ(box->icon(), QMessageBox::Critical);
    box->accept();
  });
  frame->actions().sendReport->trigger();

  QTemporaryDir program;
  ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("help")));
  const QString page = program.filePath(QStringLiteral("help/index.html"));
  QFile file(page);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString oldCwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
  frame->SetProgramDir(program.path());
  frame->actions().help->trigger();
  QDir::setCurrent(oldCwd);

  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], QStringLiteral("Failed to Send Mail !"));
  EXPECT_TRUE(details[0].contains(QStringLiteral("kelvarin-support@brevasoft.com")));
  EXPECT_EQ(texts[1], QStringLiteral("The help page could not be opened."));
  EXPECT_EQ(details[1], QStringLiteral("Open this file in a web browser:\n") + page);
}

// The desktop's own opener: xdg-open starts the program for the URL and
// exits with an error when there is none, which reaches the user as the box
// (the case where Qt alone would report success and the window stay silent).
TEST_F(MainWindowTest, ReportThroughXdgOpenTellsWhenNoMailProgramTakesIt) {
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  const QByteArray oldPath = qgetenv("PATH");
  const QString log = bin.filePath(QStringLiteral("opened"));
  for (int exitCode : {0, 3}) {
    SCOPED_TRACE(exitCode);
    QFile script(bin.filePath(QStringLiteral("xdg-open")));
    script.remove();
    QFile::remove(log);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n").arg(log).arg(exitCode).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", bin.path().toUtf8() + ':' + oldPath);

    MainWindow frame(store, clock, app);  // with the desktop's opener
    QString detail;
    ModalAnswerer answerer([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_TRUE(box);
      EXPECT_EQ(box->text(), QStringLiteral("Failed to Send Mail !"));
      detail = box->informativeText();
      box->accept();
    });
    frame.actions().sendReport->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(log); }));
    // The program has ended once the opener has let go of it; its answer
    // (a queued box) follows.
    ASSERT_TRUE(QTest::qWaitFor([] { return qApp->findChildren<QProcess*>().isEmpty(); }));
    EXPECT_EQ(QTest::qWaitFor([&] { return answerer.seen > 0; }, 100), exitCode != 0);
    qputenv("PATH", oldPath);
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("mailto:kelvarin-support@brevasoft.com?subject="));
    EXPECT_EQ(answerer.seen, exitCode == 0 ? 0 : 1);
    if (exitCode != 0)
      EXPECT_TRUE(detail.contains(QStringLiteral("kelvarin-support@brevasoft.com")));
  }
}

TEST_F(MainWindowTest, AboutBoxShowsTheVersionFromTheBuildDate) {
  auto frame = MakeFrame();
  QString title;
  QString text;
  ModalAnswerer answerer([&](QWidget* modal) {
    auto* box = qobject_cast<AboutBox*>(modal);
    ASSERT_TRUE(box);
    title = box->windowTitle();
    text = box->versionText();
    QTest::keyClick(box, Qt::Key_Return);
  });
  frame->actions().about->trigger();
  EXPECT_EQ(title, QStringLiteral("About Kelvarin"));
  EXPECT_EQ(text, QStringLiteral("Kelvarin ver 2006.531"));
  EXPECT_EQ(app.TrayText(), QStringLiteral("Kelvarin Ver 2006,531"));
}

TEST(TrayIcon, ClicksOfEitherButtonShowTheWindow) {
  EXPECT_TRUE(TrayIcon::ClickShowsWindow(QSystemTrayIcon::Trigger));
  EXPECT_TRUE(TrayIcon::ClickShowsWindow(QSystemTrayIcon::DoubleClick));
  EXPECT_TRUE(TrayIcon::ClickShowsWindow(QSystemTrayIcon::Context));
  EXPECT_FALSE(TrayIcon::ClickShowsWindow(QSystemTrayIcon::MiddleClick));
  EXPECT_FALSE(TrayIcon::ClickShowsWindow(QSystemTrayIcon::Unknown));
}

// Without a notification area a minimised window must stay reachable.
TEST_F(MainWindowTest, MinimisingWithoutATrayDoesNotHideTheWindow) {
  ListenAsEngine();
  auto frame = MakeFrame();
  frame->show();
  frame->Start();
  frame->showMinimized();
  QTest::qWait(20);
  EXPECT_TRUE(frame->isVisible() || QSystemTrayIcon::isSystemTrayAvailable());
}

}  // namespace
}  // namespace kelvarin
