#include "RestartSeam.h"

#include <QCoreApplication>

#include <utility>

namespace {

RestartSeam::Handler& handler()
{
    static RestartSeam::Handler replaced;
    return replaced;
}

} // namespace

void RestartSeam::restart()
{
    if (handler())
        handler()();
    else
        QCoreApplication::exit(kExitCode);
}

void RestartSeam::setHandler(Handler replacement)
{
    handler() = std::move(replacement);
}

void RestartSeam::reset()
{
    handler() = nullptr;
}
