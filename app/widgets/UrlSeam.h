#pragma once

#include <QUrl>

#include <functional>

// Opening a link or a folder outside the program: a web page in the browser,
// a local folder (QUrl::fromLocalFile) in the file manager. Pages ask here
// instead of calling QDesktopServices, so that a test can see what would be
// opened without starting anything. GUI thread only.
class UrlSeam
{
public:
    // True when the link was handed to something that opens it.
    using Handler = std::function<bool(const QUrl& url)>;

    // As QDesktopServices::openUrl.
    static bool openUrl(const QUrl& url);

    // Hands every link to `handler` instead (tests). An empty handler is
    // reset().
    static void setHandler(Handler handler);
    // The desktop's handlers again.
    static void reset();
};
