#include "UrlSeam.h"

#include <QDesktopServices>

#include <utility>

namespace {

UrlSeam::Handler& handler()
{
    static UrlSeam::Handler replaced;
    return replaced;
}

} // namespace

bool UrlSeam::openUrl(const QUrl& url)
{
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

void UrlSeam::setHandler(Handler replacement)
{
    handler() = std::move(replacement);
}

void UrlSeam::reset()
{
    handler() = nullptr;
}
