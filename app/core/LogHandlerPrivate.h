#ifndef WARDEYE_LOGHANDLERPRIVATE_H
#define WARDEYE_LOGHANDLERPRIVATE_H

#include <QDate>
#include <QMutex>
#include <QString>
#include <QTimer>
#include <QtGlobal>

class QFile;
class QTextStream;

// The installed part of LogHandler. Everything here runs under logMutex.
class LogHandlerPrivate
{
public:
    // Takes logMutex and marks the calling thread as inside the log, so that
    // a message raised meanwhile on the same thread (the lock is not
    // recursive) goes to standard error instead of waiting for itself.
    class Locker
    {
    public:
        Locker();
        ~Locker();
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

        // Whether the calling thread holds the log lock.
        static bool isHeldByThisThread();

    private:
        bool m_wasInside;
    };

    // Prunes old day folders, opens the file and starts the timers; the
    // caller holds the lock.
    LogHandlerPrivate();
    // Flushes and closes the file; the caller holds the lock.
    ~LogHandlerPrivate();

    static void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg);
    // "yyyy-MM-dd hh:mm:ss - [LEVEL] (file:line, function): text\n"
    static QString formatLine(QtMsgType type, const QMessageLogContext& context, const QString& msg);

    // The periodic check and flush, each taking the lock. The check prunes
    // the day folders again on the first check of a new day (a program left
    // running for weeks), and switches files when the file has grown.
    void runCheck();
    void runFlush();

    static constexpr qint64 kReuseLimit = 4194304;  // at open: reuse the day's last file below this
    static constexpr qint64 kRotateLimit = 5242880; // at a check: switch files above this
    static constexpr int kKeepDays = 30;

private:
    void autoDeleteLog();
    QString getNextFilePath();
    void openAndBackupLogFile();
    void checkLogFiles();
    static void closeLogFile();

    QString m_logPath;
    // The day of the last pruning of the day folders.
    QDate m_prunedOn;
    QTimer m_checkTimer;
    QTimer m_flushTimer;

    static QFile* logFile;
    static QTextStream* logOut;
    static QMutex logMutex;
};

#endif // WARDEYE_LOGHANDLERPRIVATE_H
