/*
 * Sends a link to the replacement handler while one is set, else to the desktop; setHandler and
 * reset share the one static slot in urlHandler.
 */
#include "UrlSeam.h"

#include <QDesktopServices>

#include <utility>

namespace {

UrlSeam::Handler& urlHandler()
{
    static UrlSeam::Handler replaced;
    return replaced;
}

} // namespace

bool UrlSeam::openUrl(const QUrl& url)
{
    if (urlHandler())
        return urlHandler()(url);
    return QDesktopServices::openUrl(url);
}

void UrlSeam::setHandler(Handler replacement)
{
    urlHandler() = std::move(replacement);
}

void UrlSeam::reset()
{
    urlHandler() = nullptr;
}
