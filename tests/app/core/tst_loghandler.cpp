#include "Clock.h"
#include "ConfigManager.h"
#include "LogHandler.h"
#include "LogHandlerPrivate.h"

#include "TestHome.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextCodec>
#include <QtTest>

#include <sys/resource.h>

namespace {

const char* kChildMode = "TST_LOGHANDLER_CHILD";

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Whether the text has a line of that level and message, whatever source
// location the build puts into the context.
bool hasLine(const QString& text, const QString& level, const QString& message)
{
    const QRegularExpression line("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d - \\[" + level
                                      + "\\] \\([^\\n]*\\): " + QRegularExpression::escape(message) + "\n",
                                  QRegularExpression::MultilineOption);
    return line.match(text).hasMatch();
}

// Makes a file of the given size (sparse, so big sizes cost nothing).
void makeFile(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.resize(size));
}

// What a child process does, selected by kChildMode; the parent checks the
// log file and the child's output afterwards.
int childMain(const QByteArray& mode)
{
    // Not every build of the toolkit maps the C locale to UTF-8; make sure
    // the locale's codec here is one without Chinese.
    if (mode == "chinese")
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    LogHandler::Get().installMessageHandler();
    if (mode == "fatal") {
        struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        qCritical("critical before the end");
        qFatal("fatal 致命错误");
    } else if (mode == "chinese") {
        qInfo("程序启动 chinese text");
        qWarning() << QStringLiteral("加载字体文件失败！");
    } else if (mode == "reentry") {
        LogHandlerPrivate::Locker lock;
        qWarning("raised while the log is busy");
    }
    LogHandler::Get().uninstallMessageHandler();
    return 0;
}

} // namespace

class tst_LogHandler : public QObject
{
    Q_OBJECT

private:
    QString logRoot() const { return m_home->configPath() + "/log/"; }
    QString dayFolder() const { return logRoot() + Clock::today().toString("yyyyMMdd"); }

    LogHandlerPrivate* installed() const { return LogHandler::Get().d; }

    struct ChildResult
    {
        bool finished = false;
        QProcess::ExitStatus status = QProcess::NormalExit;
        QByteArray out;
        QByteArray err;
    };

    ChildResult runChild(const QByteArray& mode, const QProcessEnvironment& extra = QProcessEnvironment())
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildMode, mode);
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        ChildResult result;
        result.finished = child.waitForFinished(30000);
        if (!result.finished)
            child.kill();
        child.waitForFinished(5000);
        result.status = child.exitStatus();
        result.out = child.readAllStandardOutput();
        result.err = child.readAllStandardError();
        return result;
    }

    QScopedPointer<TestHome> m_home;

private slots:
    void initTestCase()
    {
        ::umask(022);
        m_home.reset(new TestHome);
    }

    void init() { QDir(logRoot()).removeRecursively(); }

    void cleanup() { LogHandler::Get().uninstallMessageHandler(); }

    void lineFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected"); // the line after its time stamp

        QTest::newRow("info, full context")
            << int(QtInfoMsg) << QByteArray("/src/app/core/Main.cpp") << 42
            << QByteArray("static void LogHandlerPrivate::messageHandler(QtMsgType, const QString&)") << "hello"
            << " - [INFO] (Main.cpp:42, LogHandlerPrivate::messageHandler): hello\n";
        QTest::newRow("no context") << int(QtWarningMsg) << QByteArray() << 0 << QByteArray() << "text"
                                    << " - [WARNING] (:0, ): text\n";
        QTest::newRow("critical is ERROR")
            << int(QtCriticalMsg) << QByteArray("a.cpp") << 1 << QByteArray("main") << "x"
            << " - [ERROR] (a.cpp:1, main): x\n";
        QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray() << 0 << QByteArray() << "x"
                               << " - [FATAL] (:0, ): x\n";
        QTest::newRow("debug") << int(QtDebugMsg) << QByteArray() << 0 << QByteArray() << "x"
                               << " - [DEBUG] (:0, ): x\n";
        QTest::newRow("unknown type") << 7 << QByteArray() << 0 << QByteArray() << "x"
                                      << " - [] (:0, ): x\n";
        QTest::newRow("placeholders kept") << int(QtInfoMsg) << QByteArray() << 0 << QByteArray() << "%1 and %2"
                                           << " - [INFO] (:0, ): %1 and %2\n";
        QTest::newRow("chinese") << int(QtInfoMsg) << QByteArray() << 0 << QByteArray() << QString::fromUtf8("程序启动")
                                 << QString::fromUtf8(" - [INFO] (:0, ): 程序启动\n");
        QTest::newRow("member with return type")
            << int(QtInfoMsg) << QByteArray("x/y.cpp") << 9 << QByteArray("QString A::B::c(int) const") << "m"
            << " - [INFO] (y.cpp:9, A::B::c): m\n";
    }

    void lineFormat()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QByteArray, function);
        QFETCH(QString, message);
        QFETCH(QString, expected);

        const QMessageLogContext context(file.isNull() ? nullptr : file.constData(), line,
                                         function.isNull() ? nullptr : function.constData(), nullptr);
        const QString text = LogHandlerPrivate::formatLine(QtMsgType(type), context, message);
        QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(text.left(19)).hasMatch(),
                 qPrintable(text));
        QCOMPARE(text.mid(19), expected);
    }

    // What reaches the file, and that it arrives without a removal (the
    // flush timer).
    void fileContent()
    {
        LogHandler::Get().installMessageHandler();
        LogHandlerPrivate* first = installed();
        QVERIFY(first);
        LogHandler::Get().installMessageHandler();
        QCOMPARE(installed(), first);

        QMessageLogger("dir/Sender.cpp", 12, "void Sender::send()").info("info line");
        qDebug("debug line");
        qWarning("Corrupt JPEG data: 3 extraneous bytes");
        qWarning("corrupt JPEG data in lower case");

        const QString path = dayFolder() + "/log_0.log";
        QTRY_VERIFY_WITH_TIMEOUT(readFile(path).contains("info line"), 10000);
        // The log names the account: it is the user's alone.
        QCOMPARE(TestHome::mode(logRoot()), 0700);
        QCOMPARE(TestHome::mode(dayFolder()), 0700);
        QCOMPARE(TestHome::mode(path), 0600);
        LogHandler::Get().uninstallMessageHandler();
        QVERIFY(!installed());

        const QString text = QString::fromUtf8(readFile(path));
        const QRegularExpression line("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d - \\[INFO\\] "
                                      "\\(Sender\\.cpp:12, Sender::send\\): info line$",
                                      QRegularExpression::MultilineOption);
        QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
        QVERIFY(!text.contains("debug line"));
        QVERIFY(!text.contains("Corrupt JPEG data"));
        QVERIFY(hasLine(text, "WARNING", "corrupt JPEG data in lower case"));

        // Removed: later messages stay out of the file.
        qWarning("after removal");
        QVERIFY(!readFile(path).contains("after removal"));
        LogHandler::Get().uninstallMessageHandler();
    }

    void fileChoice_data()
    {
        QTest::addColumn<QStringList>("existing"); // "name:size" in the day folder
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty day") << QStringList() << "log_0.log";
        QTest::newRow("small file reused") << QStringList {"log_0.log:1048576"} << "log_0.log";
        QTest::newRow("just below the limit") << QStringList {"log_0.log:5", "log_2.log:4194303"} << "log_2.log";
        QTest::newRow("at the limit") << QStringList {"log_0.log:5", "log_2.log:4194304"} << "log_3.log";
        QTest::newRow("stray file counts as 0") << QStringList {"notes.txt:3"} << "log_0.log";
        QTest::newRow("number after the last underscore") << QStringList {"a_7.txt:3"} << "log_7.log";
        QTest::newRow("negative number ignored") << QStringList {"x_-3.log:3"} << "log_0.log";
    }

    void fileChoice()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);

        QHash<QString, qint64> sizes;
        for (const QString& entry : existing) {
            const QStringList parts = entry.split(':');
            makeFile(dayFolder() + "/" + parts[0], parts[1].toLongLong());
            sizes.insert(parts[0], parts[1].toLongLong());
        }

        LogHandler::Get().installMessageHandler();
        qInfo("chosen file");
        LogHandler::Get().uninstallMessageHandler();

        const QByteArray content = readFile(dayFolder() + "/" + expected);
        QVERIFY(content.endsWith("chosen file\n"));
        // An existing file is appended to, never truncated, and kept private.
        QVERIFY(content.size() > sizes.value(expected, 0));
        QCOMPARE(TestHome::mode(dayFolder() + "/" + expected), 0600);
    }

    void rotation_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("expected");

        QTest::newRow("at the limit") << qint64(5242880) << "log_0.log";
        QTest::newRow("past the limit") << qint64(5242881) << "log_1.log";
    }

    // The periodic check, called directly rather than waited for.
    void rotation()
    {
        QFETCH(qint64, size);
        QFETCH(QString, expected);

        LogHandler::Get().installMessageHandler();
        qInfo("before the check");
        installed()->runFlush();
        QFile grown(dayFolder() + "/log_0.log");
        QVERIFY(grown.resize(size));

        installed()->runCheck();
        qInfo("after the check");
        LogHandler::Get().uninstallMessageHandler();

        QVERIFY(readFile(dayFolder() + "/" + expected).endsWith("after the check\n"));
        if (expected != "log_0.log")
            QCOMPARE(QFileInfo(dayFolder() + "/log_0.log").size(), size);
    }

    void pruning()
    {
        const QDate today = Clock::today();
        const QString tooOld = logRoot() + today.addDays(-31).toString("yyyyMMdd");
        const QString oldest = logRoot() + today.addDays(-30).toString("yyyyMMdd");
        makeFile(tooOld + "/log_0.log", 10);
        makeFile(oldest + "/log_0.log", 10);
        makeFile(logRoot() + "old/log_0.log", 10);
        makeFile(logRoot() + "20000101", 10); // a file, not a day folder
        // A link to a folder elsewhere: its target must survive.
        makeFile(m_home->path() + "/elsewhere/keep.txt", 10);
        QVERIFY(QFile::link(m_home->path() + "/elsewhere", logRoot() + "19990101"));

        LogHandler::Get().installMessageHandler();
        LogHandler::Get().uninstallMessageHandler();

        QVERIFY(!QFileInfo::exists(tooOld));
        QVERIFY(QFileInfo::exists(oldest + "/log_0.log"));
        QVERIFY(!QFileInfo::exists(logRoot() + "old"));
        QVERIFY(QFileInfo::exists(logRoot() + "20000101"));
        QVERIFY(QFileInfo::exists(m_home->path() + "/elsewhere/keep.txt"));
        QVERIFY(QFileInfo(dayFolder()).isDir());
    }

    // A program left running for weeks prunes again on the first check of
    // each new day, and only then.
    void pruningOnceADayWhileRunning()
    {
        const QDateTime lateEvening(QDate(2026, 3, 1), QTime(23, 55));
        Clock::startAt(lateEvening);
        const auto restore = qScopeGuard([] { Clock::reset(); });
        const QString oldest = logRoot() + QDate(2026, 1, 30).toString("yyyyMMdd");
        makeFile(oldest + "/log_0.log", 10);
        LogHandler::Get().installMessageHandler();
        installed()->runCheck();
        QVERIFY(QFileInfo::exists(oldest));

        Clock::startAt(lateEvening.addSecs(10 * 60));
        installed()->runCheck();
        QVERIFY(!QFileInfo::exists(oldest));
        // Put there after the day's pruning: it waits for the next day.
        const QString next = logRoot() + QDate(2026, 1, 15).toString("yyyyMMdd");
        makeFile(next + "/log_0.log", 10);
        installed()->runCheck();
        QVERIFY(QFileInfo::exists(next));
        Clock::startAt(lateEvening.addDays(1).addSecs(10 * 60));
        installed()->runCheck();
        QVERIFY(!QFileInfo::exists(next));
    }

    // A program running past midnight writes the new day's lines into the
    // new day's folder (its first file), not into the day before's, whose
    // file keeps the lines stamped with its date.
    void newDayStartsItsOwnFolder()
    {
        QDateTime now(QDate(2026, 12, 15), QTime(23, 59, 58));
        Clock::set([&now] { return now.toMSecsSinceEpoch(); });
        const auto restore = qScopeGuard([] { Clock::reset(); });
        const QString before = logRoot() + "20261215/";
        const QString after = logRoot() + "20261216/";
        // An earlier run's file of that day, as a start would reuse it.
        QVERIFY(QDir().mkpath(after));
        QFile earlier(after + "log_3.log");
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier run\n") == 12);
        earlier.close();

        LogHandler::Get().installMessageHandler();
        qInfo("late evening");
        now = now.addSecs(3);
        qInfo("after midnight");
        qWarning("and on");
        LogHandler::Get().uninstallMessageHandler();

        const QString evening = QString::fromUtf8(readFile(before + "log_0.log"));
        QVERIFY2(hasLine(evening, "INFO", "late evening") && !evening.contains("after midnight"), qPrintable(evening));
        const QString night = QString::fromUtf8(readFile(after + "log_3.log"));
        QVERIFY2(night.startsWith("earlier run\n2026-12-16 00:00:01") && hasLine(night, "INFO", "after midnight")
                     && hasLine(night, "WARNING", "and on") && !night.contains("late evening"),
                 qPrintable(night));
        QCOMPARE(TestHome::mode(after + "log_3.log"), 0600);
    }

    // The new day's file cannot be opened (here a file stands where its
    // folder goes, as a full disk refuses the folder): the lines go on into
    // the day before's file, and the open is tried again, at a line a few
    // seconds later or at the periodic check. Once the new day's file is
    // open, nothing goes back to the old one.
    void aNewDayThatCannotBeOpenedIsTriedAgain_data()
    {
        QTest::addColumn<bool>("byCheck");
        QTest::newRow("at a later line") << false;
        QTest::newRow("at the check") << true;
    }

    void aNewDayThatCannotBeOpenedIsTriedAgain()
    {
        QFETCH(bool, byCheck);
        QDateTime now(QDate(2026, 12, 15), QTime(23, 59, 58));
        Clock::set([&now] { return now.toMSecsSinceEpoch(); });
        const auto restore = qScopeGuard([] { Clock::reset(); });
        const QString before = logRoot() + "20261215/log_0.log";
        const QString blocker = logRoot() + "20261216";
        const QString after = blocker + "/log_0.log";

        LogHandler::Get().installMessageHandler();
        qInfo("late evening");
        makeFile(blocker, 0);
        now = now.addSecs(3);
        qInfo("refused a new file");
        now = now.addSecs(2);
        QVERIFY(QFile::remove(blocker));
        qInfo("too soon to try again");
        if (byCheck)
            installed()->runCheck();
        else
            now = now.addSecs(4);
        qInfo("in the new day's file");
        now = now.addSecs(1);
        qWarning("and on");
        LogHandler::Get().uninstallMessageHandler();

        const QString evening = QString::fromUtf8(readFile(before));
        for (const char* line : {"late evening", "refused a new file", "too soon to try again"})
            QVERIFY2(hasLine(evening, "INFO", line), qPrintable(evening));
        QVERIFY2(!evening.contains("in the new day"), qPrintable(evening));
        const QString night = QString::fromUtf8(readFile(after));
        QVERIFY2(hasLine(night, "INFO", "in the new day's file") && hasLine(night, "WARNING", "and on")
                     && !night.contains("refused") && !night.contains("too soon"),
                 qPrintable(night));
    }

    // Under the C locale of services and CI the file is UTF-8 all the same.
    void chineseUnderCLocale()
    {
        QProcessEnvironment cLocale;
        cLocale.insert("LC_ALL", "C");
        cLocale.insert("LANG", "C");
        const ChildResult child = runChild("chinese", cLocale);
        QVERIFY(child.finished);

        const QString text = QString::fromUtf8(readFile(dayFolder() + "/log_0.log"));
        QVERIFY2(hasLine(text, "INFO", QString::fromUtf8("程序启动 chinese text")), qPrintable(text));
        QVERIFY2(hasLine(text, "WARNING", QString::fromUtf8("\"加载字体文件失败！\"")), qPrintable(text));
        // Standard output: UTF-8 too, each line followed by an empty one.
        QVERIFY(child.out.contains(QString::fromUtf8("程序启动 chinese text\n\n").toUtf8()));
    }

    // The process ends right after a fatal message; both it and the critical
    // one before it are in the file.
    void fatalIsFlushed()
    {
        const ChildResult child = runChild("fatal");
        QVERIFY(child.finished);
        QCOMPARE(child.status, QProcess::CrashExit);

        const QString text = QString::fromUtf8(readFile(dayFolder() + "/log_0.log"));
        QVERIFY2(hasLine(text, "ERROR", "critical before the end"), qPrintable(text));
        QVERIFY2(hasLine(text, "FATAL", QString::fromUtf8("fatal 致命错误")), qPrintable(text));
    }

    // A message raised on a thread that holds the log lock goes to standard
    // error instead of waiting for the lock forever.
    void reentryGoesToStandardError()
    {
        const ChildResult child = runChild("reentry");
        QVERIFY2(child.finished, "the child hung on its own log lock");
        QCOMPARE(child.status, QProcess::NormalExit);
        QVERIFY2(hasLine(QString::fromUtf8(child.err), "WARNING", "raised while the log is busy"),
                 child.err.constData());
        QVERIFY(!readFile(dayFolder() + "/log_0.log").contains("raised while the log is busy"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = qgetenv(kChildMode);
    if (!mode.isEmpty()) {
        // The parent's home and names.
        QCoreApplication::setOrganizationName(QStringLiteral("Talvek"));
        QCoreApplication::setApplicationName(QStringLiteral("WardeyePro"));
        return childMain(mode);
    }
    tst_LogHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_loghandler.moc"
