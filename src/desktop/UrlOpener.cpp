#include "desktop/UrlOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QTimer>

namespace kelvarin {

namespace {
constexpr int kStartWaitMs = 2000;
}  // namespace

UrlOpener DesktopUrlOpener() {
  return [](const QUrl& url, const std::function<void()>& failed) {
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    // What it prints is for a terminal, not for the monitors.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted(kStartWaitMs)) {
      delete process;
      return QDesktopServices::openUrl(url);
    }
    // It may run as long as the program it started (a browser in the
    // foreground): the answer comes whenever it ends.
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                       process->deleteLater();
                       // Queued: a box must not run its loop inside this signal.
                       if ((status != QProcess::NormalExit || code != 0) && failed) {
                         QTimer::singleShot(0, QCoreApplication::instance(), failed);
                       }
                     });
    return true;
  };
}

}  // namespace kelvarin
