#ifndef WARDEYE_LOGHANDLER_H
#define WARDEYE_LOGHANDLER_H

class LogHandlerPrivate;

// Routes every Qt message of the process to standard output and, apart from
// debug messages, to the day's log file under the configuration folder
// ("log/yyyyMMdd/log_<n>.log", UTF-8). Install it once the application object
// exists, on the thread that runs the event loop: the files are flushed and
// rotated by timers of that thread.
class LogHandler
{
public:
    static LogHandler& Get();

    // Prunes old day folders, opens the day's file and installs the handler.
    // A second call while installed does nothing.
    void installMessageHandler();
    // Restores Qt's default handler, then flushes and closes the file. Safe
    // to call when nothing is installed.
    void uninstallMessageHandler();

    LogHandler(const LogHandler&) = delete;
    LogHandler& operator=(const LogHandler&) = delete;

private:
    LogHandler() = default;
    // Never torn down explicitly: messages may come from other threads until
    // the very end of the process.
    ~LogHandler() = default;

    LogHandlerPrivate* d = nullptr;

    friend class tst_LogHandler;
};

#endif // WARDEYE_LOGHANDLER_H
