/*
 * Tests the static functions of Application against real files, processes and dialogs. The tests
 * share m_home, cleared before each one, and the single ConfigManager instance, so what a test
 * leaves there or in the application (translators, default locale, save handlers) has to be undone
 * by that test, mostly in scope guards that also run when a check fails. Table tests pair a _data
 * slot, which fills columns and rows, with a slot of the same name that runs once per row. The two
 * save-failure tests drive modal dialogs from a timer, because the dialogs are answered while the
 * event loop runs.
 */
#include "../core/TestHome.h"

#include "Application.h"
#include "ConfigManager.h"
#include "MsgTipDialog.h"
#include "MsgTipToast.h"
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTranslator>
#include <QTemporaryDir>
#include <QtTest>

// Start-up steps that decide before any window: options, server choice,
// the single-instance guard and the restart.
class tst_Application : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so a lock or
    // settings file from one row is not meant to reach the next.
    void init() { m_home.clear(); }

    void parseOptions_data();
    void parseOptions();
    void applyOptions_clearsCacheOnlyOnServerChange_data();
    void applyOptions_clearsCacheOnlyOnServerChange();
    void guard_heldOncePerUser();
    void guard_takesOverLockOfDeadProcess();
    void finishRun_data();
    void finishRun();
    void translationFile_followsLanguage();
    void language_reachesQtTextsAndDates_data();
    void language_reachesQtTextsAndDates();
    void unsavableSettings_toldOnceWithTheFile();
    void unsavedChanges_askedAtExitAndToldWhenSavedAgain();

private:
    TestHome m_home;
};

void tst_Application::parseOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("softwareOpenGl");
    QTest::addColumn<bool>("testServer");
    QTest::addColumn<bool>("autoStart");
    // The list has the program path first, as QCoreApplication::arguments() delivers it.
    const QString program = QStringLiteral("/opt/WardeyePro");
    QTest::newRow("none") << QStringList {program} << false << false << false;
    QTest::newRow("lower case") << QStringList {program, "-o", "-t", "-a"} << true << true << true;
    QTest::newRow("upper case") << QStringList {program, "-T"} << false << true << false;
    QTest::newRow("mixed order") << QStringList {program, "-A", "-O"} << true << false << true;
    QTest::newRow("double hyphen") << QStringList {program, "--t", "--o", "--a"} << false << false << false;
    // An option is one hyphen and one letter: "-ta" does not count as -t plus -a, and a bare "t"
    // is no option either.
    QTest::newRow("extra letters") << QStringList {program, "-test", "-ta", "t"} << false << false << false;
}

void tst_Application::parseOptions()
{
    QFETCH(QStringList, arguments);
    const Application::Options options = Application::parseOptions(arguments);
    // QTEST fetches the column of that name for the current row and compares it with the value, so
    // the three expected columns need no QFETCH.
    QTEST(options.softwareOpenGl, "softwareOpenGl");
    QTEST(options.testServer, "testServer");
    QTEST(options.autoStart, "autoStart");
}

void tst_Application::applyOptions_clearsCacheOnlyOnServerChange_data()
{
    QTest::addColumn<bool>("storedTestServer");
    QTest::addColumn<bool>("testServer");
    QTest::addColumn<bool>("cleared");
    // The last column is true just where the first two differ.
    QTest::newRow("production again") << false << false << false;
    QTest::newRow("test again") << true << true << false;
    QTest::newRow("production to test") << false << true << true;
    QTest::newRow("test to production") << true << false << true;
}

void tst_Application::applyOptions_clearsCacheOnlyOnServerChange()
{
    QFETCH(bool, storedTestServer);
    QFETCH(bool, testServer);
    QFETCH(bool, cleared);
    ConfigManager* config = ConfigManager::getInstance();
    config->setServerType(storedTestServer);
    // The name is appended straight to the path, so the marker lies inside the folder only while
    // the path ends with a separator. Opening it also needs the folder to exist already.
    const QString cacheMarker = config->getSdkCachePath() + QStringLiteral("marker");
    const QString configMarker = config->getSdkConfigPath() + QStringLiteral("marker");
    for (const QString& path : {cacheMarker, configMarker}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    Application::Options options;
    options.testServer = testServer;
    // The return value tells whether the folders were cleared. Stored false with testServer true
    // must return true, remove both markers and leave isTestServer() true; stored true with true
    // returns false and keeps both.
    QCOMPARE(Application::applyOptions(options), cleared);
    QCOMPARE(QFile::exists(cacheMarker), !cleared);
    QCOMPARE(QFile::exists(configMarker), !cleared);
    QCOMPARE(config->isTestServer(), testServer);
}

void tst_Application::guard_heldOncePerUser()
{
    const QString key = QString::fromLatin1(Application::kInstanceKey);
    // Both guards live in this one process, so the lock must refuse a second holder even there,
    // not just between processes. The refused one can be tried again after the first releases.
    SingleInstance first(key);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.lockPath().startsWith(m_home.configPath()));
    SingleInstance second(key);
    QVERIFY(!second.tryAcquire());
    QVERIFY(!second.isHeld());
    first.release();
    QVERIFY(second.tryAcquire());
}

void tst_Application::guard_takesOverLockOfDeadProcess()
{
    // A process that has ended: its id names nobody any more.
    QProcess gone;
    gone.start(QStringLiteral("true"), QStringList());
    QVERIFY(gone.waitForStarted(10000));
    // Read between the two waits: QProcess reports 0 as the id once the process is no longer
    // running.
    const qint64 deadPid = gone.processId();
    QVERIFY(gone.waitForFinished(10000));
    SingleInstance guard(QString::fromLatin1(Application::kInstanceKey));
    QFile lock(guard.lockPath());
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // The first line of the lock file is the owner's process id, here that of the ended process.
    // The file exists, so tryAcquire() succeeds only by recognising its owner as gone.
    lock.write(QByteArray::number(deadPid) + "\nWardeyePro\n\n");
    // Closing writes the buffered text to disk before the guard reads it.
    lock.close();
    QVERIFY(guard.tryAcquire());
}

void tst_Application::finishRun_data()
{
    QTest::addColumn<int>("loopResult");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("restarted");
    QTest::newRow("login window closed") << 0 << 0 << false;
    QTest::newRow("other result") << 3 << 3 << false;
    // The restart code is not passed on: 778 from the loop becomes exit code 0, while other
    // results such as 3 come back unchanged.
    QTest::newRow("restart") << 778 << 0 << true;
}

void tst_Application::finishRun()
{
    QFETCH(int, loopResult);
    QTemporaryDir dir;
    // Stands in for the program: records its arguments and whether the
    // guard was still held when it started.
    const QString program = dir.filePath(QStringLiteral("copy.sh"));
    const QString report = dir.filePath(QStringLiteral("report"));
    SingleInstance guard(QString::fromLatin1(Application::kInstanceKey));
    QVERIFY(guard.tryAcquire());
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script writes to a .tmp file and renames it, so the report appears under its final name
    // only when complete; the test reads it as soon as it exists. "$#" counts the arguments
    // without the program itself, and "-e" looks for the lock file. The two-argument arg() fills
    // both paths in one pass, so a path containing a percent sign cannot disturb the other.
    script.write(QStringLiteral("#!/bin/sh\n{ echo \"args=$#\"; if [ -e '%1' ]; then echo held; else echo free; fi; } "
                                "> '%2.tmp' && mv '%2.tmp' '%2'\n")
                     .arg(guard.lockPath(), report)
                     .toUtf8());
    // Linux refuses to execute a file that is still open for writing, so the script is closed
    // before finishRun() can start it.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QTEST(Application::finishRun(loopResult, guard, program), "exitCode");
    QFETCH(bool, restarted);
    // The guard is given up only for a restart; otherwise it is still held when finishRun()
    // returns.
    QCOMPARE(guard.isHeld(), !restarted);
    if (!restarted) {
        // Deliberately a fixed time: no restarted copy may write its report.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(report));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 10000);
    QFile result(report);
    QVERIFY(result.open(QIODevice::ReadOnly));
    // "free" shows that the lock was released before the copy started. Released later, the copy
    // could find the guard held and give up.
    QCOMPARE(QString::fromUtf8(result.readAll()), QStringLiteral("args=0\nfree\n"));
}

void tst_Application::translationFile_followsLanguage()
{
    QCOMPARE(Application::translationFile(1), QStringLiteral(":/Trans/Translation/language_zh_CN.qm"));
    QCOMPARE(Application::translationFile(2), QStringLiteral(":/Trans/Translation/language_en.qm"));
    QCOMPARE(Application::translationFile(3), QStringLiteral(":/Trans/Translation/language_zh_TW.qm"));
    // The paths start with ":/", so this checks that the three files are really built into the
    // resources of the test program.
    for (int language = 1; language <= 3; ++language)
        QVERIFY(QFile::exists(Application::translationFile(language)));
}

// Qt's own texts (the file and folder choosers) and the locale's dates follow
// the language; traditional Chinese writes its weekdays with 週, not 周.
void tst_Application::language_reachesQtTextsAndDates_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("lookIn");
    QTest::addColumn<QString>("sunday");
    QTest::newRow("simplified Chinese") << 1 << QStringLiteral("查找范围：") << QStringLiteral("周日");
    QTest::newRow("English") << 2 << QStringLiteral("Look in:") << QStringLiteral("Sun");
    QTest::newRow("traditional Chinese") << 3 << QStringLiteral("尋找於：") << QStringLiteral("週日");
}

void tst_Application::language_reachesQtTextsAndDates()
{
    QFETCH(int, language);
    QFETCH(QString, lookIn);
    QFETCH(QString, sunday);
    // installTranslator() takes no language, only the two translators to fill, so the setting has
    // to be in place before the call.
    ConfigManager::getInstance()->setSystemLanguage(language);
    QTranslator own;
    QTranslator qt;
    // A default-constructed QLocale is the current default locale, so this has to be taken before
    // installTranslator() changes it.
    const QLocale before;
    // Declared after the translators and the saved locale, so it runs before they are destroyed,
    // also when a check returns early. Without it the next row would start with this row's
    // language.
    const auto restore = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&own);
        QCoreApplication::removeTranslator(&qt);
        QLocale::setDefault(before);
    });
    QVERIFY(Application::installTranslator(own, qt));
    // Context and source text must match those in Qt's own QFileDialog, or translate() would
    // return the English text unchanged.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
    // Qt numbers the days from Monday as 1, so 7 is Sunday. QLocale() without arguments uses the
    // default locale, which is what the call must have set.
    QCOMPARE(QLocale().dayName(7, QLocale::ShortFormat), sunday);
}

// config.ini is a folder: the first failed save shows a message naming the
// file, after the call that failed has returned; a second one adds nothing
// while the file still cannot be saved.
void tst_Application::unsavableSettings_toldOnceWithTheFile()
{
    ConfigManager* config = ConfigManager::getInstance();
    const QString file = m_home.configPath() + QStringLiteral("/system/config.ini");
    // A folder at the place of the file makes each write to it fail, whatever rights the user
    // running the test has.
    QVERIFY(QDir().mkpath(file));
    QTranslator english;
    QVERIFY(english.load(Application::translationFile(2)));
    QCoreApplication::installTranslator(&english);
    Application::installSettingsNotice();
    // The order matters: the handlers go first so that the retry shows no message, and the folder
    // goes before the retry so that the pending save can succeed.
    auto uninstall = qScopeGuard([config, &english, file] {
        config->setSaveFailureHandler({});
        config->setSavedAgainHandler({});
        QCoreApplication::removeTranslator(&english);
        // Nothing stays pending for the next test.
        QDir(file).removeRecursively();
        config->retryPendingSaves();
    });
    QStringList shown;
    QTimer watch;
    watch.setInterval(10);
    // The timer keeps firing while a modal dialog is open, so it can read the dialog and close it
    // without the test's own code getting a turn.
    connect(&watch, &QTimer::timeout, [&shown] {
        auto* dialog = qobject_cast<MsgTipDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        shown << texts.join(QLatin1Char('\n'));
        // Closing the dialog also keeps the next tick from recording it a second time.
        dialog->reject();
    });
    watch.start();

    const QRegularExpression failure(QStringLiteral("^配置文件写入失败"));
    // Has to be set before the call that logs. It covers one message, and the test fails if that
    // message never comes, so it also proves that the save was tried and failed.
    QTest::ignoreMessage(QtWarningMsg, failure);
    config->setVideoTourInterval(30);
    QVERIFY(shown.isEmpty());
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(QStringLiteral("Settings cannot be saved")) && shown.first().contains(file),
             qPrintable(shown.first()));

    QTest::ignoreMessage(QtWarningMsg, failure);
    config->setTipsSoundState(false);
    // At 10 ms a tick this gives the watcher about ten chances to catch a second message.
    QTest::qWait(100);
    QCOMPARE(shown.size(), 1);

    // Another kind of file has a message of its own, saying what was not
    // kept.
    const QString groups = m_home.dataPath() + QStringLiteral("/data/u1/group.data");
    // Reports a failed save directly, without touching a file. The count rises from 1 to 2
    // although the settings failure is still standing, so one kind's silence does not cover
    // another.
    config->reportSave(ConfigManager::SaveKind::Groups, groups, false);
    QTRY_COMPARE(shown.size(), 2);
    QVERIFY2(shown.last().contains(QStringLiteral("The group change cannot be saved")) && shown.last().contains(groups),
             qPrintable(shown.last()));
}

// A change the disk refused is still pending at the exit: the exit says
// what will be lost and asks; No keeps the program running. Once the file
// can be written, the exit writes it without a question, and a toast says
// the changes are saved.
void tst_Application::unsavedChanges_askedAtExitAndToldWhenSavedAgain()
{
    ConfigManager* config = ConfigManager::getInstance();
    const QString file = m_home.configPath() + QStringLiteral("/system/config.ini");
    QVERIFY(QDir().mkpath(file));
    QTranslator english;
    QVERIFY(english.load(Application::translationFile(2)));
    QCoreApplication::installTranslator(&english);
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    auto uninstall = qScopeGuard([config, &english, file] {
        config->setSaveFailureHandler({});
        config->setSavedAgainHandler({});
        QCoreApplication::removeTranslator(&english);
        QDir(file).removeRecursively();
        config->retryPendingSaves();
    });
    QStringList asked;
    // Captured by reference, so the test can choose how the watcher answers the next dialog.
    bool accept = false;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, [&asked, &accept] {
        auto* dialog = qobject_cast<MsgTipDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        asked << texts.join(QLatin1Char('\n'));
        accept ? dialog->accept() : dialog->reject();
    });
    watch.start();
    Application::installSettingsNotice();
    accept = true;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^配置文件写入失败")));
    // This is the change that stays pending through both exit questions and is looked up in the
    // file at the end.
    config->setTipsSoundState(false);
    // The failure itself is told as before.
    QTRY_COMPARE(asked.size(), 1);

    // No comes first: the second question only appears if the refused exit left the change
    // pending. Yes does not drop it either, since the later call still writes it.
    for (bool answer : {false, true}) {
        accept = answer;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^退出时仍有更改无法保存")));
        QCOMPARE(Application::confirmExitWithUnsaved(nullptr), answer);
        QVERIFY2(asked.last().contains(QStringLiteral("will be lost if you exit now: settings.")),
                 qPrintable(asked.last()));
    }
    // One failure message and two exit questions.
    QCOMPARE(asked.size(), 3);

    // With the folder gone the file can be created, so the next call saves the change and returns
    // true with the count still at 3.
    QVERIFY(QDir(file).removeRecursively());
    QVERIFY(Application::confirmExitWithUnsaved(nullptr));
    QCOMPARE(asked.size(), 3);
    // toString() gives "false" whether the value comes back as a bool or as text from the file.
    QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("TipsSoundState")).toString(),
             QStringLiteral("false"));
    // The test holds no pointer to the toast, so it is found among the application's top-level
    // widgets. QTRY_VERIFY calls this again on each attempt, which allows the toast to appear
    // later from the event loop.
    const auto toasts = [] {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* toast = qobject_cast<MsgTipToast*>(widget))
                texts << toast->text();
        return texts;
    };
    QTRY_VERIFY(toasts().contains(QStringLiteral("The changes that could not be saved are saved now")));
}

QTEST_MAIN(tst_Application)
#include "tst_application.moc"
