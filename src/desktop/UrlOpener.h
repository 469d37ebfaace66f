#pragma once

#include <QUrl>
#include <functional>

namespace kelvarin {

// Hands a URL to the desktop's program for it (browser, mail program).
// Returns false when nothing could be started; when the program that was
// started reports later that it could not open the URL, `failed` runs then.
using UrlOpener = std::function<bool(const QUrl& url, const std::function<void()>& failed)>;

// Opens URLs with xdg-open, watching its exit status: it exits with an error
// when no program is set up for the URL, which the window then tells the
// user. Without xdg-open, Qt's own desktop services are asked.
UrlOpener DesktopUrlOpener();

}  // namespace kelvarin
