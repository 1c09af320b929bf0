/*
 * Keeps one replaceable handler in a function-local static; restart() runs it when set and
 * otherwise asks the event loop to exit with kExitCode.
 */
#include "RestartSeam.h"

#include <QCoreApplication>

#include <utility>

namespace {

RestartSeam::Handler& restartHandler()
{
    static RestartSeam::Handler replaced;
    return replaced;
}

} // namespace

void RestartSeam::restart()
{
    if (restartHandler())
        restartHandler()();
    else
        QCoreApplication::exit(kExitCode);
}

void RestartSeam::setHandler(Handler replacement)
{
    restartHandler() = std::move(replacement);
}

void RestartSeam::reset()
{
    restartHandler() = nullptr;
}
