// The system page on the demo account: every choice written at once, the
// language and its restart question, start with the desktop through a
// replaced command runner, the three folder rows, the about view's links,
// and the page behind title button 4 of the main window.
#include "PageSession.h"
#include "../../shell/ShellTest.h"

#include "AboutView.h"
#include "AppLook.h"
#include "Application.h"
#include "BasicPushButton.h"
#include "ConfigManager.h"
#include "ConfigView.h"
#include "FileSizeLimit.h"
#include "FileDialogSeam.h"
#include "IconButton.h"
#include "LineEditFrame.h"
#include "MainWindow.h"
#include "ResUtils.h"
#include "RestartSeam.h"
#include "SettingWindow.h"
#include "TitleButton.h"
#include "UrlSeam.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

const QString kEntry = QStringLiteral("wardeyepro.desktop");

class ProbePage : public BaseContentWindow
{
};

// Clicks `button` inside the application's event loop, as in the program,
// and answers the restart question; the loop's result is the code the page
// ended it with (0 when it did not end it). The application's loop, not one
// of the test's own: ending it with a code ends every loop for good, and
// only the application's loop clears that on its way out.
int clickAndAnswer(QAbstractButton* button, bool accept, int* asked)
{
    ModalAnswer answer(accept);
    // Its timers go with it: none is left for the next loop.
    QObject scope;
    QTimer::singleShot(0, &scope, [button, &scope] {
        button->click();
        // Runs only when the click did not end the loop already.
        QTimer::singleShot(0, &scope, [] { QCoreApplication::exit(0); });
    });
    const int code = QCoreApplication::exec();
    *asked = answer.answered();
    return code;
}

} // namespace

class tst_SettingWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void switchesWrittenAtOnce_data();
    void switchesWrittenAtOnce();
    void aSwitchTheDiskRefusedStaysUntilWritten();
    void languageChoicesInOrder();
    void formWholeInNarrowestWindow_data();
    void formWholeInNarrowestWindow();
    void storedLanguageShown_data();
    void storedLanguageShown();
    void languageClick_data();
    void languageClick();
    void autoStart_data();
    void autoStart();
    void missingFolderShownAsStoredWithANote_data();
    void missingFolderShownAsStoredWithANote();
    void missingDefaultFolderHasNoNote();
    void changeFolder_data();
    void changeFolder();
    void aboutPolicyUrl_data();
    void aboutPolicyUrl();
    void aboutTextsPerLanguage_data();
    void aboutTextsPerLanguage();
    void titleButtonShowsThePage();

private:
    QString configFile() const { return m_session.home().configPath() + QStringLiteral("/system/config.ini"); }
    // The text of a top-level key as config.ini holds it (null when the key
    // is missing), read from the file itself.
    QString stored(const QString& key) const
    {
        const QList<QByteArray> lines = configBytes().split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith(key.toUtf8() + '='))
                return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
        }
        return QString();
    }
    QByteArray configBytes() const
    {
        QFile file(configFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // What the replaced command runner does with a command when it obeys:
    // the copy or removal that pkexec would run.
    int runCommand(const QString& command);

    ModelSession m_session;
    std::unique_ptr<ConfigView> m_view;
    QTemporaryDir m_folders;
    QString m_applications;
    QString m_autoStart;
    QStringList m_commands;
    bool m_runnerObeys = true;
    int m_restarts = 0;
    QList<QUrl> m_opened;
    // Whether the desktop has something that opens what it is handed.
    bool m_desktopOpens = true;
    QList<FileDialogSeam::Request> m_asked;
    QString m_answer;
};

int tst_SettingWindow::runCommand(const QString& command)
{
    m_commands << command;
    if (!m_runnerObeys)
        return 126; // the user dismissed the password prompt
    const QStringList words = command.split(QLatin1Char(' '));
    if (words.value(1) == QLatin1String("cp")) {
        QFile::remove(words.value(3));
        return QFile::copy(words.value(2), words.value(3)) ? 0 : 1;
    }
    if (words.value(1) == QLatin1String("rm")) {
        QFile::remove(words.value(3));
        return 0;
    }
    return 127;
}

void tst_SettingWindow::initTestCase()
{
    QVERIFY(ModelSession::loginDemo());
    QVERIFY(m_folders.isValid());
    m_applications = m_folders.path() + QStringLiteral("/applications/");
    m_autoStart = m_folders.path() + QStringLiteral("/autostart/");
    ConfigManager* config = ConfigManager::getInstance();
    config->setAutoStartFolders(m_applications, m_autoStart);
    config->setAutoStartRunner([this](const QString& command) { return runCommand(command); });
    RestartSeam::setHandler([this] { ++m_restarts; });
    UrlSeam::setHandler([this](const QUrl& url) {
        m_opened << url;
        return m_desktopOpens;
    });
    FileDialogSeam::setHandler([this](const FileDialogSeam::Request& request) {
        m_asked << request;
        return m_answer.isEmpty() ? QStringList() : QStringList {m_answer};
    });
}

void tst_SettingWindow::cleanupTestCase()
{
    m_view.reset();
    ConfigManager::getInstance()->setAutoStartRunner({});
    ConfigManager::getInstance()->setAutoStartFolders(QString(), QString());
    RestartSeam::reset();
    UrlSeam::reset();
    FileDialogSeam::reset();
    for (int id = 0; id < MainWindow::PageCount; ++id)
        MainWindow::registerPage(id, {});
    DeviceManager::clear();
}

void tst_SettingWindow::init()
{
    QFile::remove(configFile());
    QDir(m_applications).removeRecursively();
    QDir(m_autoStart).removeRecursively();
    QVERIFY(QDir().mkpath(m_applications));
    QVERIFY(QDir().mkpath(m_autoStart));
    QFile entry(m_applications + kEntry);
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=WardEye Pro\nExec=WardeyePro\n");
    entry.close();
    m_commands.clear();
    m_runnerObeys = true;
    m_restarts = 0;
    m_opened.clear();
    m_asked.clear();
    m_answer.clear();
    m_view = std::make_unique<ConfigView>();
    m_view->resize(1400, 900);
    m_view->show();
}

void tst_SettingWindow::cleanup()
{
    m_view.reset();
    dropToasts();
}

void tst_SettingWindow::switchesWrittenAtOnce_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("before");
    QTest::addColumn<int>("clicked");

    QTest::newRow("sound off") << "tipsSoundGroup"
                               << "TipsSoundState" << true << 0;
    QTest::newRow("sound on") << "tipsSoundGroup"
                              << "TipsSoundState" << false << 1;
    QTest::newRow("pop-up off") << "hoverTipsGroup"
                                << "HoverTipsState" << true << 0;
    QTest::newRow("pop-up on") << "hoverTipsGroup"
                               << "HoverTipsState" << false << 1;
}

void tst_SettingWindow::switchesWrittenAtOnce()
{
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(bool, before);
    QFETCH(int, clicked);

    ConfigManager::getInstance()->setValue(key, before);
    m_view->updateData();
    auto* buttons = m_view->findChild<QButtonGroup*>(group);
    QVERIFY(buttons);
    // The form shows the stored value ...
    QCOMPARE(buttons->checkedId(), before ? 1 : 0);
    // ... and a click is in the file before anything else happens.
    buttons->button(clicked)->click();
    QCOMPARE(stored(key), clicked == 1 ? QStringLiteral("true") : QStringLiteral("false"));
    QCOMPARE(buttons->checkedId(), clicked);
    m_view->updateData();
    QCOMPARE(buttons->checkedId(), clicked);
}

// A click the disk refuses (here the file-size limit) is not undone by the
// page opened again: the switch keeps the change, which is written once there
// is room, and a new page (as after a restart) shows it from the file.
void tst_SettingWindow::aSwitchTheDiskRefusedStaysUntilWritten()
{
    ConfigManager* config = ConfigManager::getInstance();
    config->setHoverTipsState(true);
    m_view->updateData();
    auto* buttons = m_view->findChild<QButtonGroup*>("hoverTipsGroup");
    QVERIFY(buttons);
    {
        FileSizeLimit full(10);
        QVERIFY(full.active());
        buttons->button(0)->click();
    }
    QCOMPARE(stored("HoverTipsState"), QStringLiteral("true"));
    m_view->updateData();
    QCOMPARE(buttons->checkedId(), 0);

    QVERIFY(config->retryPendingSaves());
    QCOMPARE(stored("HoverTipsState"), QStringLiteral("false"));
    m_view = std::make_unique<ConfigView>();
    m_view->show();
    QCOMPARE(m_view->findChild<QButtonGroup*>("hoverTipsGroup")->checkedId(), 0);
}

void tst_SettingWindow::languageChoicesInOrder()
{
    QList<QAbstractButton*> boxes = m_view->languageGroup()->buttons();
    std::sort(boxes.begin(), boxes.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->mapTo(a->window(), QPoint()).x() < b->mapTo(b->window(), QPoint()).x();
    });
    QStringList texts;
    QList<int> ids;
    for (QAbstractButton* box : boxes) {
        texts << box->text();
        ids << m_view->languageGroup()->id(box);
    }
    QCOMPARE(ids, (QList<int> {0, 1, 3, 2}));
    QCOMPARE(texts, (QStringList {"Follow System Language", "Simplified Chinese", "Traditional Chinese", "English"}));
}

void tst_SettingWindow::formWholeInNarrowestWindow_data()
{
    QTest::addColumn<QString>("catalogue");

    QTest::newRow("English") << "language_en";
    QTest::newRow("simplified Chinese") << "language_zh_CN";
    QTest::newRow("traditional Chinese") << "language_zh_TW";
}

// The narrowest main window the page must fit, 2560 x 1600 at scale 2, gives
// the page 1280 x 713 (below the title bar): every choice shows its whole
// text, and a missing folder's note is whole beside its row ("Follow System
// Language" lost its end there, and "English" touched the view's edge).
void tst_SettingWindow::formWholeInNarrowestWindow()
{
    QFETCH(QString, catalogue);

    const QFont before = QApplication::font();
    QVERIFY(AppLook::loadApplicationFont(QCoreApplication::applicationDirPath()));
    ConfigManager::getInstance()->setScreenShotPath(m_folders.path() + QStringLiteral("/gone"));
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/Trans/Translation/%1.qm").arg(catalogue)));
    QCoreApplication::installTranslator(&translator);
    m_view.reset();
    auto page = std::make_unique<SettingWindow>();
    QCoreApplication::removeTranslator(&translator);
    page->resize(1280, 713);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    ConfigView* view = page->configView();
    // What shows of the form: the view, within the window's 1280 px (a page
    // wider than its window is cut by the window's edge).
    const QRect room =
        view->contentsRect().translated(view->mapTo(page.get(), QPoint())).intersected(QRect(0, 0, 1280, 713));
    for (QCheckBox* box : view->findChildren<QCheckBox*>()) {
        const QRect place(box->mapTo(page.get(), QPoint()), box->size());
        QVERIFY2(box->width() >= box->sizeHint().width() && room.contains(place),
                 qPrintable(QStringLiteral("%1: %2 of %3 wide, to %4 in %5")
                                .arg(box->text())
                                .arg(box->width())
                                .arg(box->sizeHint().width())
                                .arg(place.right())
                                .arg(room.right())));
    }
    for (QLabel* label : view->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(view) || label->wordWrap() || label->text().isEmpty())
            continue;
        const QRect place(label->mapTo(page.get(), QPoint()), label->size());
        const int needed = AppLook::textWidth(label->fontMetrics(), label->text());
        QVERIFY2(needed <= label->contentsRect().width() && room.contains(place),
                 qPrintable(QStringLiteral("%1: %2 in %3, to %4 in %5")
                                .arg(label->text())
                                .arg(needed)
                                .arg(label->contentsRect().width())
                                .arg(place.right())
                                .arg(room.right())));
    }
    // The page asks for no more than the window has.
    QCOMPARE(page->width(), 1280);
    page.reset();
    QApplication::setFont(before);
}

void tst_SettingWindow::storedLanguageShown_data()
{
    QTest::addColumn<QString>("value"); // as written in the file
    QTest::addColumn<int>("shown");

    QTest::newRow("nothing stored") << QString() << 0;
    QTest::newRow("0 follow") << "0" << 0;
    QTest::newRow("1 simplified") << "1" << 1;
    QTest::newRow("2 English") << "2" << 2;
    QTest::newRow("3 traditional") << "3" << 3;
    // What the program does with these: it follows the system.
    QTest::newRow("4") << "4" << 0;
    QTest::newRow("-1") << "-1" << 0;
    QTest::newRow("99") << "99" << 0;
    QTest::newRow("not a number") << "en" << 0;
}

void tst_SettingWindow::storedLanguageShown()
{
    QFETCH(QString, value);
    QFETCH(int, shown);

    if (!value.isNull()) {
        QVERIFY(QDir().mkpath(QFileInfo(configFile()).path()));
        QFile file(configFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nSystemLanguage=" + value.toUtf8() + "\n");
    }
    const QByteArray before = configBytes();
    m_view->updateData();
    QCOMPARE(m_view->languageGroup()->checkedId(), shown);
    // Showing writes nothing.
    QCOMPARE(configBytes(), before);
    QCOMPARE(m_restarts, 0);
}

void tst_SettingWindow::languageClick_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<bool>("accept");

    QTest::newRow("English, accepted") << 1 << 2 << true;
    QTest::newRow("traditional, declined") << 0 << 3 << false;
    QTest::newRow("follow system, accepted") << 2 << 0 << true;
    QTest::newRow("simplified, declined") << 3 << 1 << false;
    // The checked one asks again.
    QTest::newRow("checked one, accepted") << 2 << 2 << true;
    QTest::newRow("checked one, declined") << 3 << 3 << false;
    QTest::newRow("out of range, follow clicked") << 7 << 0 << true;
}

void tst_SettingWindow::languageClick()
{
    QFETCH(int, before);
    QFETCH(int, clicked);
    QFETCH(bool, accept);

    ConfigManager::getInstance()->setSystemLanguage(before);
    m_view->updateData();
    // The real restart: the event loop ends with 778.
    RestartSeam::reset();
    int asked = 0;
    const int code = clickAndAnswer(m_view->languageGroup()->button(clicked), accept, &asked);
    RestartSeam::setHandler([this] { ++m_restarts; });
    QCOMPARE(asked, 1);
    QCOMPARE(code, accept ? 778 : 0);
    // Stored either way, before the question.
    QCOMPARE(stored(QStringLiteral("SystemLanguage")).toInt(), clicked);
    QCOMPARE(m_view->languageGroup()->checkedId(), clicked);
}

void tst_SettingWindow::autoStart_data()
{
    QTest::addColumn<bool>("enabledBefore");
    QTest::addColumn<bool>("entryInstalled");
    QTest::addColumn<bool>("obeys");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("commands");
    QTest::addColumn<bool>("enabledAfter");
    QTest::addColumn<QString>("toast");

    const QString notOn = QStringLiteral("Auto start could not be switched on");
    const QString notOff = QStringLiteral("Auto start could not be switched off");
    const QString noEntry = QStringLiteral("The program's desktop entry is not installed, so it cannot start with "
                                           "the desktop");
    QTest::newRow("on") << false << true << true << 1 << 1 << true << QString();
    QTest::newRow("on, refused") << false << true << false << 1 << 1 << false << notOn;
    QTest::newRow("on, no entry") << false << false << true << 1 << 0 << false << noEntry;
    QTest::newRow("on again copies again") << true << true << true << 1 << 1 << true << QString();
    QTest::newRow("off") << true << true << true << 0 << 1 << false << QString();
    QTest::newRow("off, refused") << true << true << false << 0 << 1 << true << notOff;
    QTest::newRow("off without entry") << true << false << true << 0 << 1 << false << QString();
}

void tst_SettingWindow::autoStart()
{
    QFETCH(bool, enabledBefore);
    QFETCH(bool, entryInstalled);
    QFETCH(bool, obeys);
    QFETCH(int, clicked);
    QFETCH(int, commands);
    QFETCH(bool, enabledAfter);
    QFETCH(QString, toast);

    if (enabledBefore)
        QVERIFY(QFile::copy(m_applications + kEntry, m_autoStart + kEntry));
    if (!entryInstalled)
        QVERIFY(QFile::remove(m_applications + kEntry));
    m_view->updateData();
    QCOMPARE(m_view->autoStartGroup()->checkedId(), enabledBefore ? 1 : 0);
    m_runnerObeys = obeys;

    m_view->autoStartGroup()->button(clicked)->click();
    const QString expected = clicked == 1
                                 ? QStringLiteral("pkexec cp %1%3 %2%3").arg(m_applications, m_autoStart, kEntry)
                                 : QStringLiteral("pkexec rm -f %1%2").arg(m_autoStart, kEntry);
    QCOMPARE(m_commands, commands == 1 ? QStringList {expected} : QStringList());
    QCOMPARE(QFile::exists(m_autoStart + kEntry), enabledAfter);
    // The pair shows what happened, not the click.
    QCOMPARE(m_view->autoStartGroup()->checkedId(), enabledAfter ? 1 : 0);
    QCOMPARE(shownToasts(), toast.isEmpty() ? QStringList() : QStringList {toast});
    // Nothing of it goes into the settings file.
    QVERIFY(!configBytes().contains("AutoStart"));
}

void tst_SettingWindow::missingFolderShownAsStoredWithANote_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("key");

    QTest::newRow("download") << int(ConfigView::RecordFolder) << "RecordDownloadPath";
    QTest::newRow("screenshot") << int(ConfigView::ScreenShotFolder) << "ScreenShotPath";
    QTest::newRow("transcoding") << int(ConfigView::TransCodingFolder) << "TransCodingPath";
}

void tst_SettingWindow::missingFolderShownAsStoredWithANote()
{
    QFETCH(int, row);
    QFETCH(QString, key);
    const auto folderRow = ConfigView::FolderRow(row);

    QTemporaryDir chosen;
    ConfigManager::getInstance()->setValue(key, chosen.path());
    m_view->updateData();
    QCOMPARE(m_view->folderField(folderRow)->text(), chosen.path());
    QVERIFY(m_view->missingNote(folderRow)->isHidden());
    m_view->openButton(folderRow)->click();
    QCOMPARE(m_opened.takeLast(), QUrl::fromLocalFile(chosen.path()));
    QVERIFY(shownToasts().isEmpty());
    // Where nothing opens folders, the click says so and names the folder.
    m_desktopOpens = false;
    m_view->openButton(folderRow)->click();
    m_desktopOpens = true;
    QCOMPARE(m_opened.takeLast(), QUrl::fromLocalFile(chosen.path()));
    QCOMPARE(shownToasts(),
             QStringList {
                 QStringLiteral("The folder could not be opened: %1").arg(QDir::toNativeSeparators(chosen.path()))});
    dropToasts();

    // Deleted on disk: the folder the writers use is still shown, with a
    // note that it is missing, and the setting keeps it.
    QVERIFY(chosen.remove());
    m_view->updateData();
    QCOMPARE(m_view->folderField(folderRow)->text(), chosen.path());
    QVERIFY(!m_view->missingNote(folderRow)->isHidden());
    QCOMPARE(m_view->missingNote(folderRow)->text(), QStringLiteral("Folder not found"));
    QCOMPARE(stored(key), chosen.path());
    // The folder dialog starts in the folder shown; a folder picked there
    // ends the note.
    QTemporaryDir picked;
    m_answer = picked.path();
    m_view->changeButton(folderRow)->click();
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().dir, chosen.path());
    QCOMPARE(m_asked.first().kind, FileDialogSeam::ExistingDirectory);
    QCOMPARE(stored(key), picked.path());
    QVERIFY(m_view->missingNote(folderRow)->isHidden());
}

void tst_SettingWindow::missingDefaultFolderHasNoNote()
{
    // The default download folder is made when a writer first uses it.
    const QString folder = ConfigManager::getInstance()->getDefaultDownloadPath();
    QVERIFY(!folder.isEmpty());
    QDir(folder).removeRecursively();
    for (const char* key : {"RecordDownloadPath", "ScreenShotPath", "TransCodingPath"})
        ConfigManager::getInstance()->setValue(QLatin1String(key), folder);
    m_view->updateData();
    for (int row = 0; row < ConfigView::FolderRowCount; ++row) {
        QCOMPARE(m_view->folderField(ConfigView::FolderRow(row))->text(), folder);
        QVERIFY(m_view->missingNote(ConfigView::FolderRow(row))->isHidden());
    }
}

void tst_SettingWindow::changeFolder_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("answer"); // "ok" a writable folder, "file" a file
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("toast");

    const struct
    {
        int row;
        const char* name;
        const char* key;
    } rows[] = {{ConfigView::RecordFolder, "download", "RecordDownloadPath"},
                {ConfigView::ScreenShotFolder, "screenshot", "ScreenShotPath"},
                {ConfigView::TransCodingFolder, "transcoding", "TransCodingPath"}};
    for (const auto& r : rows) {
        QTest::addRow("%s: writable", r.name) << r.row << "ok" << true << false;
        QTest::addRow("%s: cancelled", r.name) << r.row << "" << false << false;
    }
    // Refused whatever the row: one row each.
    QTest::newRow("download: a file") << int(ConfigView::RecordFolder) << "file" << false << true;
    QTest::newRow("screenshot: gone") << int(ConfigView::ScreenShotFolder) << "gone" << false << true;
    // Not even root can make a file there.
    QTest::newRow("transcoding: /proc") << int(ConfigView::TransCodingFolder) << "/proc" << false << true;
}

void tst_SettingWindow::changeFolder()
{
    QFETCH(int, row);
    QFETCH(QString, answer);
    QFETCH(bool, taken);
    QFETCH(bool, toast);
    const auto folderRow = ConfigView::FolderRow(row);
    const char* keys[] = {"RecordDownloadPath", "ScreenShotPath", "TransCodingPath"};
    const QString key = QString::fromLatin1(keys[row]);

    QTemporaryDir before;
    ConfigManager::getInstance()->setValue(key, before.path());
    m_view->updateData();
    QTemporaryDir picked;
    if (answer == QLatin1String("ok")) {
        m_answer = picked.path();
    } else if (answer == QLatin1String("file")) {
        m_answer = picked.path() + QStringLiteral("/video.mp4");
        QFile file(m_answer);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (answer == QLatin1String("gone")) {
        m_answer = picked.path() + QStringLiteral("/gone");
    } else {
        m_answer = answer;
    }
    const QByteArray fileBefore = configBytes();

    m_view->changeButton(folderRow)->click();
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().parent, m_view.get());
    QCOMPARE(m_asked.first().dir, before.path());
    if (taken) {
        QCOMPARE(m_view->folderField(folderRow)->text(), picked.path());
        QCOMPARE(stored(key), picked.path());
        // No probe file is left behind.
        QCOMPARE(QDir(picked.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    } else {
        QCOMPARE(m_view->folderField(folderRow)->text(), before.path());
        QCOMPARE(configBytes(), fileBefore);
    }
    const QStringList toasts = shownToasts();
    if (toast) {
        QCOMPARE(toasts.size(), 1);
        QVERIFY2(toasts.first().startsWith(QStringLiteral("This folder cannot be written to")),
                 qPrintable(toasts.first()));
        QVERIFY(toasts.first().contains(m_answer));
    } else {
        QCOMPARE(toasts, QStringList());
    }
}

void tst_SettingWindow::aboutPolicyUrl_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("url");

    const QString host = QStringLiteral("https://web.wardeye.example/wap/agreement/");
    // The locale does not count while a language is set.
    QTest::newRow("1 simplified") << 1 << "en_US" << host + "windows.html";
    QTest::newRow("2 English") << 2 << "zh_CN" << host + "windwosEN.html";
    QTest::newRow("3 traditional") << 3 << "en_US" << host + "windwosZH-TW.html";
    QTest::newRow("0 under en_US") << 0 << "en_US" << host + "windwosEN.html";
    QTest::newRow("0 under zh_CN") << 0 << "zh_CN" << host + "windows.html";
    QTest::newRow("0 under zh_TW") << 0 << "zh_TW" << host + "windwosZH-TW.html";
    QTest::newRow("0 under zh_HK") << 0 << "zh_HK" << host + "windwosZH-TW.html";
    QTest::newRow("9 under zh_HK") << 9 << "zh_HK" << host + "windwosZH-TW.html";
}

void tst_SettingWindow::aboutPolicyUrl()
{
    QFETCH(int, setting);
    QFETCH(QString, locale);
    QFETCH(QString, url);

    QCOMPARE(AboutView::policyUrl(ResUtils::resolveLanguage(setting, locale)), QUrl(url));
    if (setting >= 1 && setting <= 3) {
        // The link itself, with the language set.
        ConfigManager::getInstance()->setSystemLanguage(setting);
        AboutView about;
        about.policyButton()->click();
        QCOMPARE(m_opened, QList<QUrl> {QUrl(url)});
    }
}

void tst_SettingWindow::aboutTextsPerLanguage_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("title");

    QTest::newRow("English") << "language_en"
                             << "WardEye Cloud Platform";
    QTest::newRow("simplified Chinese") << "language_zh_CN"
                                        << "WardEye云平台";
    QTest::newRow("traditional Chinese") << "language_zh_TW"
                                         << "WardEye雲平台";
}

void tst_SettingWindow::aboutTextsPerLanguage()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, title);

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/Trans/Translation/%1.qm").arg(catalogue)));
    QCoreApplication::installTranslator(&translator);
    AboutView about;
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(about.titleLabel()->text(), title);
    QCOMPARE(about.versionLabel()->text(), QStringLiteral("v2.2.2.1"));
    about.serverButton()->click();
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first().scheme(), QStringLiteral("https"));
    QCOMPARE(m_opened.first().host(), QStringLiteral("www.wardeye.example"));
    QCOMPARE(about.serverButton()->text(), m_opened.first().toString());
}

void tst_SettingWindow::titleButtonShowsThePage()
{
    m_view.reset();
    Application::registerPages();
    MainWindow::registerPage(MainWindow::LivePage, [](QWidget*) { return new ProbePage(); });
    MainWindow::registerPage(MainWindow::PlaybackPage, {});
    MainWindow::registerPage(MainWindow::MessagePage, {});
    auto window = std::make_unique<MainWindow>();
    window->resize(1600, 1000);
    window->show();
    QTRY_VERIFY(window->isBuilt());
    // The pages come into view once the event loop has run after the build.
    QTRY_VERIFY(window->page(MainWindow::LivePage)->isVisible());
    TitleButton* button = window->pageButton(MainWindow::SystemPage);
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("System"));
    auto* page = qobject_cast<SettingWindow*>(window->page(MainWindow::SystemPage));
    QVERIFY(page);
    QVERIFY(!page->isVisible());

    button->click();
    QCOMPARE(window->currentPage(), int(MainWindow::SystemPage));
    QVERIFY(page->isVisible());
    // The form first, its navigation button checked.
    QVERIFY(page->configView()->isVisible());
    QVERIFY(!page->aboutView()->isVisible());
    QVERIFY(page->navButton(SettingWindow::ConfigViewId)->isChecked());
    QVERIFY(!page->navButton(SettingWindow::AboutViewId)->isChecked());

    page->navButton(SettingWindow::AboutViewId)->click();
    QVERIFY(page->aboutView()->isVisible());
    QVERIFY(!page->configView()->isVisible());
    QVERIFY(page->navButton(SettingWindow::AboutViewId)->isChecked());
    QVERIFY(!page->navButton(SettingWindow::ConfigViewId)->isChecked());
    // An id outside the stack changes nothing.
    page->onBtnGroupClicked(2);
    QVERIFY(page->aboutView()->isVisible());

    // Away and back: the about view stays, and the form is filled again
    // from what changed meanwhile.
    window->pageButton(MainWindow::LivePage)->click();
    QVERIFY(!page->isVisible());
    ConfigManager::getInstance()->setTipsSoundState(false);
    button->click();
    QVERIFY(page->aboutView()->isVisible());
    QVERIFY(page->navButton(SettingWindow::AboutViewId)->isChecked());
    QCOMPARE(page->configView()->tipsSoundGroup()->checkedId(), 0);
    page->navButton(SettingWindow::ConfigViewId)->click();
    QVERIFY(page->configView()->isVisible());
    QVERIFY(page->navButton(SettingWindow::ConfigViewId)->isChecked());
    window.reset();
    QVERIFY(ModelSession::drain());
}

WARDEYE_SHELL_TEST_MAIN(tst_SettingWindow)
#include "tst_settingwindow.moc"
