#ifndef WARDEYE_LOGHANDLERPRIVATE_H
#define WARDEYE_LOGHANDLERPRIVATE_H

#include <QDate>
#include <QDateTime>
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

    // Writes the line into the folder of the day it is stamped with: the
    // first line of a new day opens a file in the new day's folder, as a
    // start does, and closes the day before's. A file that cannot be opened
    // (at start, at a new day, at a rotation) is tried again at the first
    // line kReopenDelayMs later and at the periodic check; until then the
    // lines go on into the file open before (none at a failed start).
    static void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg);
    // "yyyy-MM-dd hh:mm:ss - [LEVEL] (file:line, function): text\n"
    static QString formatLine(QtMsgType type, const QMessageLogContext& context, const QString& msg);
    static QString formatLine(QtMsgType type, const QMessageLogContext& context, const QString& msg,
                              const QDateTime& at);

    // The periodic check and flush, each taking the lock. The check prunes
    // the day folders again on the first check of a new day (a program left
    // running for weeks), and switches files when the file has grown.
    void runCheck();
    void runFlush();

    static constexpr qint64 kReuseLimit = 4194304;  // at open: reuse the day's last file below this
    static constexpr qint64 kRotateLimit = 5242880; // at a check: switch files above this
    static constexpr int kKeepDays = 30;
    static constexpr qint64 kReopenDelayMs = 5000; // a failed open is tried again after this

private:
    void autoDeleteLog();
    QString getNextFilePath(const QDate& day);
    // Opens the day's next file and, once it is open, closes the one open
    // before; false (the old file still open) when it cannot be opened.
    bool openAndBackupLogFile(const QDate& day);
    // Whether a failed open may be tried again at `at`.
    bool mayTryOpen(const QDateTime& at) const;
    void checkLogFiles();
    static void closeLogFile();

    // The installed instance, for the handler; null when none is.
    static LogHandlerPrivate* installed;

    QString m_logPath;
    // The day whose folder holds the open file.
    static QDate logDay;
    // The day of the last pruning of the day folders.
    QDate m_prunedOn;
    // When the last open failed; invalid once one succeeded.
    QDateTime m_openFailedAt;
    QTimer m_checkTimer;
    QTimer m_flushTimer;

    static QFile* logFile;
    static QTextStream* logOut;
    static QMutex logMutex;
};

#endif // WARDEYE_LOGHANDLERPRIVATE_H
