#include "LogHandlerPrivate.h"
#include "Clock.h"

#include "ConfigManager.h"
#include "PrivateFiles.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

QFile* LogHandlerPrivate::logFile = nullptr;
QTextStream* LogHandlerPrivate::logOut = nullptr;
QMutex LogHandlerPrivate::logMutex;
LogHandlerPrivate* LogHandlerPrivate::installed = nullptr;
QDate LogHandlerPrivate::logDay;

namespace {

thread_local bool t_insideLog = false;

QString logFileName(int index)
{
    return QStringLiteral("%1_%2.log").arg(QStringLiteral("log")).arg(index);
}

void writeRaw(FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

LogHandlerPrivate::Locker::Locker() : m_wasInside(t_insideLog)
{
    logMutex.lock();
    t_insideLog = true;
}

LogHandlerPrivate::Locker::~Locker()
{
    t_insideLog = m_wasInside;
    logMutex.unlock();
}

bool LogHandlerPrivate::Locker::isHeldByThisThread()
{
    return t_insideLog;
}

LogHandlerPrivate::LogHandlerPrivate()
    : m_logPath(ConfigManager::getInstance()->getConfigPath() + QStringLiteral("/log/"))
{
    autoDeleteLog();
    openAndBackupLogFile(Clock::today());

    m_checkTimer.setInterval(600000);
    QObject::connect(&m_checkTimer, &QTimer::timeout, [this] { runCheck(); });
    m_checkTimer.start();

    m_flushTimer.setInterval(1000);
    QObject::connect(&m_flushTimer, &QTimer::timeout, [this] { runFlush(); });
    m_flushTimer.start();
    installed = this;
}

LogHandlerPrivate::~LogHandlerPrivate()
{
    installed = nullptr;
    closeLogFile();
}

void LogHandlerPrivate::closeLogFile()
{
    if (!logFile)
        return;
    if (logOut)
        logOut->flush();
    logFile->flush();
    logFile->close();
    delete logOut;
    delete logFile;
    logOut = nullptr;
    logFile = nullptr;
}

QString LogHandlerPrivate::formatLine(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    return formatLine(type, context, msg, Clock::now());
}

QString LogHandlerPrivate::formatLine(QtMsgType type, const QMessageLogContext& context, const QString& msg,
                                      const QDateTime& at)
{
    QString level;
    switch (type) {
    case QtDebugMsg:
        level = QStringLiteral("DEBUG");
        break;
    case QtWarningMsg:
        level = QStringLiteral("WARNING");
        break;
    case QtCriticalMsg:
        level = QStringLiteral("ERROR");
        break;
    case QtFatalMsg:
        level = QStringLiteral("FATAL");
        break;
    case QtInfoMsg:
        level = QStringLiteral("INFO");
        break;
    }

    QString file;
    if (context.file) {
        file = QString::fromUtf8(context.file);
        const int separator = qMax(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
        file = file.mid(separator + 1);
    }

    // "void Foo::bar(int) const" becomes "Foo::bar".
    QString function;
    if (context.function) {
        function = QString::fromUtf8(context.function);
        const int paren = function.indexOf(QLatin1Char('('));
        if (paren >= 0)
            function.truncate(paren);
        function = function.split(QLatin1Char(' ')).last();
    }

    // One pass of arg(): placeholders inside the message stay as they are.
    return QStringLiteral("%1 - [%2] (%3:%4, %5): %6\n")
        .arg(at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), level, file, QString::number(context.line), function,
             msg);
}

void LogHandlerPrivate::messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    if (Locker::isHeldByThisThread()) {
        // Raised by the log itself (or by something it called): waiting for
        // the lock would wait forever.
        writeRaw(stderr, formatLine(type, context, msg).toUtf8());
        return;
    }

    Locker lock;
    // The time is read under the lock: a line stamped after another one is
    // never written before it, nor into an older day's folder.
    const QDateTime at = Clock::now();
    const QString text = formatLine(type, context, msg, at);
    writeRaw(stdout, text.toUtf8() + '\n');

    if (type == QtDebugMsg)
        return;
    // Decoder noise, one line per damaged picture.
    if (msg.startsWith(QLatin1String("Corrupt JPEG data")))
        return;
    // The first line of a new day opens the new day's file; one that cannot
    // be opened (a full disk) is tried again a few seconds later, and the
    // lines go on into the file that is open meanwhile.
    if (installed && (!logOut || at.date() != logDay) && installed->mayTryOpen(at))
        installed->openAndBackupLogFile(at.date());
    if (!logOut)
        return;

    *logOut << text;
    // The process may end right after these; the buffered text must not be
    // lost with it.
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        logOut->flush();
        logFile->flush();
    }
}

bool LogHandlerPrivate::mayTryOpen(const QDateTime& at) const
{
    return !m_openFailedAt.isValid() || m_openFailedAt.msecsTo(at) >= kReopenDelayMs || m_openFailedAt.msecsTo(at) < 0;
}

void LogHandlerPrivate::runCheck()
{
    Locker lock;
    if (Clock::today() != m_prunedOn)
        autoDeleteLog();
    checkLogFiles();
}

void LogHandlerPrivate::runFlush()
{
    Locker lock;
    if (logOut)
        logOut->flush();
}

void LogHandlerPrivate::autoDeleteLog()
{
    m_prunedOn = Clock::today();
    const QDate limit = m_prunedOn.addDays(-kKeepDays);
    // Symbolic links are left alone: removing recursively through one would
    // delete whatever it points to.
    const QFileInfoList days = QDir(m_logPath).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& day : days) {
        const QString base = day.baseName();
        if (base.isEmpty())
            continue;
        const QDate date = QDate::fromString(base, QStringLiteral("yyyyMMdd"));
        if (!date.isValid() || date < limit)
            QDir(day.absoluteFilePath()).removeRecursively();
    }
}

QString LogHandlerPrivate::getNextFilePath(const QDate& day)
{
    const QString dayPath = m_logPath + day.toString(QStringLiteral("yyyyMMdd"));
    QDir dayDir(dayPath);
    if (!dayDir.exists())
        PrivateFiles::makeFolder(dayPath);

    int highest = 0;
    const QFileInfoList entries = dayDir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString base = entry.baseName();
        if (base.isEmpty())
            continue;
        // "log_7" counts as 7; a name that ends in no number counts as 0.
        const int index = base.split(QLatin1Char('_')).last().toInt();
        highest = qMax(highest, index);
    }

    const QString candidate = dayPath + QLatin1Char('/') + logFileName(highest);
    const QFileInfo info(candidate);
    if (!info.exists() || info.size() < kReuseLimit)
        return candidate;
    return dayPath + QLatin1Char('/') + logFileName(highest + 1);
}

bool LogHandlerPrivate::openAndBackupLogFile(const QDate& day)
{
    // The file open now stays open, and is written to, until the new one is.
    if (logOut)
        logOut->flush();
    const QString path = getNextFilePath(day);
    // The log names the account: it is the user's alone.
    PrivateFiles::ensureFile(path);
    auto* file = new QFile(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        delete file;
        m_openFailedAt = Clock::now();
        return false;
    }
    m_openFailedAt = QDateTime();
    file->setPermissions(PrivateFiles::kFileMode);
    closeLogFile();
    logFile = file;
    logDay = day;
    logOut = new QTextStream(logFile);
    // Log texts are Chinese; under the C locale the locale's codec would
    // turn them into question marks.
    logOut->setCodec("UTF-8");
    return true;
}

void LogHandlerPrivate::checkLogFiles()
{
    // A file that could not be opened (none at all, or the new day's) is
    // tried again here too.
    const QDate today = Clock::today();
    if (!logOut || today != logDay) {
        openAndBackupLogFile(today);
        return;
    }
    logOut->flush();
    if (logFile->size() <= kRotateLimit)
        return;
    openAndBackupLogFile(today);
}
