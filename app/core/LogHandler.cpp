/*
 * Installs and removes Qt's message handler under the log's lock, with d doubling as the installed
 * flag.
 */
#include "LogHandler.h"

#include "LogHandlerPrivate.h"

LogHandler& LogHandler::Get()
{
    static LogHandler m_logHandler;
    return m_logHandler;
}

void LogHandler::installMessageHandler()
{
    LogHandlerPrivate::Locker lock;
    if (d)
        return;
    d = new LogHandlerPrivate();
    qInstallMessageHandler(LogHandlerPrivate::messageHandler);
}

void LogHandler::uninstallMessageHandler()
{
    LogHandlerPrivate::Locker lock;
    // Unhooked before the delete, so new messages go to Qt's default handler.
    qInstallMessageHandler(nullptr);
    delete d;
    d = nullptr;
}
