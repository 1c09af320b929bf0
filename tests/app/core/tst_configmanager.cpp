#include "ConfigManager.h"

#include "FileSizeLimit.h"
#include "TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ConfigManager* config()
{
    return ConfigManager::getInstance();
}

// One typed key: how to reach it, its default and a value other than the
// default. A null default stands for the download folder.
struct KeyCase
{
    QString key;
    QString group;
    std::function<QVariant()> get;
    std::function<void(const QVariant&)> set;
    QVariant defaultValue;
    QVariant value;
};

const QVector<KeyCase>& keyCases()
{
    static const QVector<KeyCase> cases = {
        {"UserAccount", "NativeFormat", [] { return QVariant(config()->getUserAccount()); },
         [](const QVariant& v) { config()->setUserAccount(v.toString()); }, QString(),
         QString::fromUtf8("张三 @x;y=\"q\"\\\t\n")},
        {"UserPwd", "NativeFormat", [] { return QVariant(config()->getUserPwd()); },
         [](const QVariant& v) { config()->setUserPwd(v.toString()); }, QString(), QString("Secret#2026")},
        {"ServerType", "NativeFormat", [] { return QVariant(config()->isTestServer()); },
         [](const QVariant& v) { config()->setServerType(v.toBool()); }, false, true},
        {"PwdState", "", [] { return QVariant(config()->getPwdState()); },
         [](const QVariant& v) { config()->setPwdState(v.toBool()); }, false, true},
        {"WindowType", "", [] { return QVariant(int(config()->getWindowType())); },
         [](const QVariant& v) { config()->setWindowType(WindowType(v.toInt())); }, 1, 0},
        {"WindowRect", "", [] { return QVariant(config()->getWindowRect()); },
         [](const QVariant& v) { config()->setWindowRect(v.toRect()); }, QRect(), QRect(10, 20, 300, 400)},
        {"ReviewSplitScreenMode", "", [] { return QVariant(int(config()->getReviewSplitScreenMode())); },
         [](const QVariant& v) { config()->setReviewSplitScreenMode(SplitScreenMode(v.toInt())); }, 9, 16},
        {"TipsSoundState", "", [] { return QVariant(config()->getTipsSoundState()); },
         [](const QVariant& v) { config()->setTipsSoundState(v.toBool()); }, true, false},
        {"HoverTipsState", "", [] { return QVariant(config()->getHoverTipsState()); },
         [](const QVariant& v) { config()->setHoverTipsState(v.toBool()); }, true, false},
        {"SystemLanguage", "", [] { return QVariant(config()->getSystemLanguage()); },
         [](const QVariant& v) { config()->setSystemLanguage(v.toInt()); }, 0, 2},
        {"RecordDownloadPath", "", [] { return QVariant(config()->getRecordDownloadPath()); },
         [](const QVariant& v) { config()->setRecordDownloadPath(v.toString()); }, QVariant(),
         QString::fromUtf8("/home/a b/录像;x,y=\"q\"\\end\\")},
        {"ScreenShotPath", "", [] { return QVariant(config()->getScreenShotPath()); },
         [](const QVariant& v) { config()->setScreenShotPath(v.toString()); }, QVariant(), QString("/tmp/shots")},
        {"TransCodingPath", "", [] { return QVariant(config()->getTransCodingPath()); },
         [](const QVariant& v) { config()->setTransCodingPath(v.toString()); }, QVariant(), QString("/no/such/folder")},
        {"VideoTourInterval", "", [] { return QVariant(config()->getVideoTourInterval()); },
         [](const QVariant& v) { config()->setVideoTourInterval(v.toInt()); }, 15, 45},
    };
    return cases;
}

const KeyCase& keyCase(const QString& key)
{
    for (const KeyCase& c : keyCases())
        if (c.key == key)
            return c;
    qFatal("no such key case");
}

QVariant expectedDefault(const KeyCase& c)
{
    if (!c.defaultValue.isValid() && c.key.endsWith(QLatin1String("Path")))
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return c.defaultValue;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

class tst_ConfigManager : public QObject
{
    Q_OBJECT

private:
    QString configFile() const { return m_home->configPath() + "/system/config.ini"; }

    // Writes the settings file by hand. Every write gets a later time stamp,
    // so the toolkit's settings cache never mistakes it for the previous one.
    void writeConfig(const QByteArray& content)
    {
        QDir().mkpath(m_home->configPath() + "/system");
        QFile file(configFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), qint64(content.size()));
        m_stamp = m_stamp.addSecs(1);
        QVERIFY(file.setFileTime(m_stamp, QFileDevice::FileModificationTime));
    }

    QStringList damagedCopies() const
    {
        return QDir(m_home->configPath() + "/system").entryList({"config.ini.damaged-*"}, QDir::Files);
    }

    void fillAllKeys()
    {
        for (const KeyCase& c : keyCases())
            c.set(c.value);
    }

    // The settings file with every key set, as the setters write it; made
    // once, since every write is synced to disk.
    QByteArray filledConfig()
    {
        if (m_filled.isEmpty()) {
            fillAllKeys();
            m_filled = readFile(configFile());
            m_home->clear();
        }
        return m_filled;
    }

    // Whether the whole line "key=..." (line break included) is in the text.
    static bool hasCompleteLine(const QByteArray& text, const QString& key)
    {
        const int at = text.indexOf("\n" + key.toUtf8() + "=");
        return at >= 0 && text.indexOf('\n', at + 1) >= 0;
    }

    QScopedPointer<TestHome> m_home;
    QByteArray m_filled;
    QDateTime m_stamp = QDateTime::currentDateTime().addDays(-1);

private slots:
    void initTestCase()
    {
        // A common umask: without the program's own care, its files would be
        // readable by everyone.
        ::umask(022);
        m_home.reset(new TestHome);
    }

    void init()
    {
        m_home->clear();
        config()->setUserIdProvider({});
    }

    void keys_data()
    {
        QTest::addColumn<QString>("key");
        for (const KeyCase& c : keyCases())
            QTest::newRow(qPrintable(c.key)) << c.key;
    }

    // Each key reads its default, round-trips a value, is stored under its
    // name and group, and touches no other key.
    void keys()
    {
        QFETCH(QString, key);
        const KeyCase& c = keyCase(key);

        QCOMPARE(c.get(), expectedDefault(c));
        c.set(c.value);
        QCOMPARE(c.get(), c.value);

        if (key != "UserPwd") {
            QSettings raw(configFile(), QSettings::IniFormat);
            if (!c.group.isEmpty())
                raw.beginGroup(c.group);
            QVariant stored = raw.value(key);
            QVERIFY(stored.convert(c.value.userType()));
            QCOMPARE(stored, c.value);
        }
        for (const KeyCase& other : keyCases())
            if (other.key != key)
                QCOMPARE(other.get(), expectedDefault(other));

        c.set(expectedDefault(c));
        QCOMPARE(c.get(), expectedDefault(c));
        QVERIFY(damagedCopies().isEmpty());
    }

    void allKeysTogether()
    {
        fillAllKeys();
        for (const KeyCase& c : keyCases())
            QCOMPARE(c.get(), c.value);
        // Awkward values (quotes, separators, Chinese) are not taken for damage.
        QVERIFY(damagedCopies().isEmpty());
    }

    void conversions_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("window type 7 is maximized")
            << QByteArray("[General]\nWindowType=7\n") << "WindowType" << QVariant(1);
        QTest::newRow("window type text is normal")
            << QByteArray("[General]\nWindowType=abc\n") << "WindowType" << QVariant(0);
        QTest::newRow("split mode not a layout")
            << QByteArray("[General]\nReviewSplitScreenMode=5\n") << "ReviewSplitScreenMode" << QVariant(5);
        QTest::newRow("language text") << QByteArray("[General]\nSystemLanguage=x\n") << "SystemLanguage"
                                       << QVariant(0);
        QTest::newRow("interval text") << QByteArray("[General]\nVideoTourInterval=x\n") << "VideoTourInterval"
                                       << QVariant(0);
        QTest::newRow("empty folder") << QByteArray("[General]\nRecordDownloadPath=\n") << "RecordDownloadPath"
                                      << QVariant();
        QTest::newRow("folder kept as given")
            << QByteArray("[General]\nScreenShotPath=/nowhere/x\n") << "ScreenShotPath" << QVariant("/nowhere/x");
        QTest::newRow("rect text") << QByteArray("[General]\nWindowRect=wide\n") << "WindowRect" << QVariant(QRect());
        QTest::newRow("server in its group")
            << QByteArray("[NativeFormat]\nServerType=true\n") << "ServerType" << QVariant(true);
        QTest::newRow("server outside its group")
            << QByteArray("[General]\nServerType=true\n") << "ServerType" << QVariant(false);
    }

    void conversions()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        if (!expected.isValid())
            expected = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);

        writeConfig(ini);
        QCOMPARE(keyCase(key).get(), expected);
        QVERIFY(damagedCopies().isEmpty());
    }

    void folders_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("expected"); // relative to the home folder
        QTest::addColumn<bool>("created");     // the folder part exists afterwards

        const QString config = "/.config/Talvek/WardeyePro";
        const QString data = "/.local/share/Talvek/WardeyePro";
        QTest::newRow("config") << "config" << config << true;
        QTest::newRow("data") << "data" << data << true;
        QTest::newRow("default sdk cache") << "defaultSdkCache"
                                           << "/Documents/WardeyePro/sdk/" << true;
        QTest::newRow("sdk cache") << "sdkCache"
                                   << "/Documents/WardeyePro/sdk/" << true;
        QTest::newRow("sdk config") << "sdkConfig" << config + "/sdk/" << true;
        QTest::newRow("account data") << "accountData" << data + "/data/temp/" << true;
        QTest::newRow("device data") << "deviceData" << data + "/data/temp/device.data" << true;
        QTest::newRow("group data") << "groupData" << data + "/data/temp/group.data" << true;
        QTest::newRow("default download") << "defaultDownload"
                                          << "/Downloads" << false;
    }

    void folders()
    {
        QFETCH(QString, which);
        QFETCH(QString, expected);
        QFETCH(bool, created);

        const QMap<QString, std::function<QString()>> getters = {
            {"config", [] { return config()->getConfigPath(); }},
            {"data", [] { return config()->getDataPath(); }},
            {"defaultSdkCache", [] { return config()->getDefaultSdkCachePath(); }},
            {"sdkCache", [] { return config()->getSdkCachePath(); }},
            {"sdkConfig", [] { return config()->getSdkConfigPath(); }},
            {"accountData", [] { return config()->getAccountDataPath(); }},
            {"deviceData", [] { return config()->getDeviceDataPath(); }},
            {"groupData", [] { return config()->getGroupDataPath(); }},
            {"defaultDownload", [] { return config()->getDefaultDownloadPath(); }},
        };
        const QString path = getters.value(which)();
        QCOMPARE(path, m_home->path() + expected);

        const QString folder = path.endsWith(".data") ? QFileInfo(path).path() : path;
        QCOMPARE(QFileInfo(folder).isDir(), created);
        if (path.endsWith(".data"))
            QVERIFY(!QFileInfo::exists(path));

        // Created again on the next call when removed meanwhile.
        if (created && which != "config" && which != "data") {
            QVERIFY(QDir(folder).removeRecursively());
            getters.value(which)();
            QVERIFY(QFileInfo(folder).isDir());
        }
    }

    void accountFolder_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("folder");

        QTest::newRow("no account") << ""
                                    << "temp";
        QTest::newRow("plain id") << "10086"
                                  << "10086";
        QTest::newRow("e-mail id") << "a.b@example.org"
                                   << "a.b@example.org";
        QTest::newRow("parent folder") << ".."
                                       << "%2E%2E";
        QTest::newRow("separator") << "../../etc"
                                   << "%2E%2E%2F%2E%2E%2Fetc";
    }

    void accountFolder()
    {
        QFETCH(QString, userId);
        QFETCH(QString, folder);

        config()->setUserIdProvider([userId] { return userId; });
        const QString expected = m_home->dataPath() + "/data/" + folder + "/";
        QCOMPARE(config()->getAccountDataPath(), expected);
        QCOMPARE(config()->getGroupDataPath(), expected + "group.data");
        QVERIFY(QFileInfo(expected).isDir());
    }

    // Stored forms enciphered independently of this code (AES-128-ECB over
    // the zero-padded UTF-8 text, key = MD5 of the company identifier), so
    // that passwords remembered by earlier versions stay readable.
    void storedPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("stored");

        QTest::newRow("short") << "Secret#2026"
                               << "zDeBdeQ08Ai7I7/pPOYlaQ==";
        QTest::newRow("blanks trimmed") << "  Secret#2026 \t"
                                        << "zDeBdeQ08Ai7I7/pPOYlaQ==";
        QTest::newRow("one whole block") << "1234567890abcdef"
                                         << "Ib0jBrU15zZlZTU5mxlDzA==";
        QTest::newRow("two blocks") << "1234567890abcdefg"
                                    << "Ib0jBrU15zZlZTU5mxlDzLN2w6Mbpvbur9ukbelBaX4=";
        QTest::newRow("chinese") << QString::fromUtf8("口令abc") << "KAYjTMuWVVDvNIVAoYqsBQ==";
        QTest::newRow("empty") << ""
                               << "";
    }

    void storedPassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, stored);

        config()->setUserPwd(password);
        QSettings raw(configFile(), QSettings::IniFormat);
        QCOMPARE(raw.value("NativeFormat/UserPwd").toString(), stored);
        QCOMPARE(config()->getUserPwd(), password.trimmed());
    }

    void unreadablePassword_data()
    {
        QTest::addColumn<QString>("stored");

        QTest::newRow("short") << "abc";
        QTest::newRow("19 characters") << "Ib0jBrU15zZlZTU5mxl";
        QTest::newRow("not whole blocks") << "QUJDREVGR0hJSktMTU5PUFE="; // 17 bytes
        QTest::newRow("not base64") << "!!!!!!!!!!!!!!!!!!!!!!!!!!";
        QTest::newRow("garbage block") << "/////////////////////w=="; // 16 bytes 0xff
        QTest::newRow("block and a half") << "Ib0jBrU15zZlZTU5mxlDzLN2w6Mbpvbur9u";
    }

    // A damaged remembered password reads as empty, never as garbage.
    void unreadablePassword()
    {
        QFETCH(QString, stored);
        config()->setNativeValue("UserPwd", stored);
        QCOMPARE(config()->getUserPwd(), QString());
    }

    // The write replaces the file (new file renamed over the old one) instead
    // of rewriting it in place: a write cut short leaves the old file whole.
    void writeReplacesFile()
    {
        config()->setVideoTourInterval(20);
        const QByteArray before = readFile(configFile());
        // The scratch file of a write the program died in goes at the next.
        const QString leftover = m_home->configPath() + "/system/.config.ini.Ab12Cd-checked";
        QVERIFY(QFile::copy(configFile(), leftover));
        const QString alias = m_home->path() + "/alias.ini";
        QCOMPARE(::link(QFile::encodeName(configFile()).constData(), QFile::encodeName(alias).constData()), 0);

        config()->setVideoTourInterval(30);
        QCOMPARE(readFile(alias), before);
        QCOMPARE(config()->getVideoTourInterval(), 30);
        QCOMPARE(QDir(m_home->configPath() + "/system").entryList(QDir::Files | QDir::Hidden),
                 QStringList {"config.ini"});
    }

    void truncated_data()
    {
        QTest::addColumn<int>("cut");
        const int size = filledConfig().size();
        for (int cut = 0; cut <= size; cut += 3)
            QTest::newRow(qPrintable(QString("cut at %1").arg(cut))) << cut;
    }

    // A file cut short: reading it keeps every complete line and changes
    // nothing; the first write mends it, with a copy of the damaged file
    // beside it.
    void truncated()
    {
        QFETCH(int, cut);
        const QByteArray cutText = filledConfig().left(cut);
        writeConfig(cutText);

        // The key on an unfinished last line may read its value cut short.
        const QByteArray lastLine = cutText.mid(cutText.lastIndexOf('\n') + 1);
        for (const KeyCase& c : keyCases()) {
            if (hasCompleteLine(cutText, c.key))
                QCOMPARE(c.get(), c.value);
            else if (!lastLine.startsWith(c.key.toUtf8() + "="))
                QCOMPARE(c.get(), expectedDefault(c));
        }
        QCOMPARE(readFile(configFile()), cutText);
        QVERIFY(damagedCopies().isEmpty());

        config()->setVideoTourInterval(99);
        QCOMPARE(config()->getVideoTourInterval(), 99);
        const QStringList copies = damagedCopies();
        QVERIFY(copies.size() <= 1);
        if (cutText.isEmpty() || cutText.endsWith('\n'))
            QVERIFY(copies.isEmpty());
        if (!copies.isEmpty())
            QCOMPARE(readFile(m_home->configPath() + "/system/" + copies.first()), cutText);

        // Mended once: later writes go through, and nothing is copied again.
        config()->setVideoTourInterval(98);
        QCOMPARE(config()->getVideoTourInterval(), 98);
        QCOMPARE(damagedCopies(), copies);
    }

    // A hand edit whose last line has no line break: the line counts, and
    // neither a read nor a write takes it for damage.
    void lastLineWithoutLineBreak()
    {
        writeConfig("[General]\nTipsSoundState=false\nVideoTourInterval=45");
        QCOMPARE(config()->getVideoTourInterval(), 45);
        QCOMPARE(config()->getTipsSoundState(), false);
        QCOMPARE(readFile(configFile()), QByteArray("[General]\nTipsSoundState=false\nVideoTourInterval=45"));

        config()->setPwdState(true);
        QCOMPARE(config()->getVideoTourInterval(), 45);
        QCOMPARE(config()->getPwdState(), true);
        QVERIFY(damagedCopies().isEmpty());
    }

    void randomBytes_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("wholeFile");
        for (quint32 seed = 1; seed <= 6; ++seed) {
            QTest::newRow(qPrintable(QString("run in the middle, seed %1").arg(seed))) << seed << false;
            QTest::newRow(qPrintable(QString("whole file, seed %1").arg(seed))) << seed << true;
        }
    }

    // Random bytes over part of the file: the lines they did not touch keep
    // their values, the file is copied aside unchanged and then parses.
    void randomBytes()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, wholeFile);
        QRandomGenerator random(seed);

        QByteArray damaged = filledConfig();
        int from = 0;
        int to = damaged.size();
        if (!wholeFile) {
            from = random.bounded(damaged.size() - 20);
            to = from + 1 + random.bounded(20);
        }
        for (int i = from; i < to; ++i)
            damaged[i] = char(random.bounded(256));
        writeConfig(damaged);

        // A line survives when neither it nor the line break before it was hit.
        const QByteArray intact = filledConfig();
        auto untouched = [&](const QByteArray& needle) {
            const int at = intact.indexOf(needle);
            const int end = intact.indexOf('\n', at + 1);
            return at >= 0 && (end < from || at >= to);
        };
        for (const KeyCase& c : keyCases()) {
            const QVariant value = c.get();
            if (wholeFile) {
                QCOMPARE(value, expectedDefault(c));
                continue;
            }
            bool kept = untouched("\n" + c.key.toUtf8() + "=");
            if (c.group == "NativeFormat")
                kept = kept && untouched("\n[NativeFormat]");
            if (kept)
                QCOMPARE(value, c.value);
        }

        // Reading left the file alone; the first write mends it.
        QCOMPARE(readFile(configFile()), damaged);
        QVERIFY(damagedCopies().isEmpty());
        config()->setPwdState(true);
        QCOMPARE(config()->getPwdState(), true);
        const QStringList copies = damagedCopies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(m_home->configPath() + "/system/" + copies.first()), damaged);

        QSettings check(configFile(), QSettings::IniFormat);
        check.allKeys();
        QCOMPARE(check.status(), QSettings::NoError);

        config()->setPwdState(false);
        QCOMPARE(config()->getPwdState(), false);
        QCOMPARE(damagedCopies(), copies);
    }

    void autoStartFollowsTheFile()
    {
        QCOMPARE(config()->isAutoStart(), QFileInfo::exists("/etc/xdg/autostart/wardeyepro.desktop"));
    }

    // The build's install puts the desktop entry where the program looks for
    // it first: installed into a DESTDIR, and looked for under it, the entry
    // is found, and the command copies that one.
    void autoStartFindsTheEntryOfItsOwnInstall()
    {
        QTemporaryDir destDir;
        QVERIFY(destDir.isValid());
        const QString root = destDir.path();
        QProcess install;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), root);
        install.setProcessEnvironment(env);
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(WARDEYE_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(WARDEYE_BUILD_DIR), QStringLiteral("--component"),
                       QStringLiteral("desktop_entry")});
        QVERIFY(install.waitForFinished(60000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());

        const QString entry = QStringLiteral("wardeyepro.desktop");
        const QStringList folders = ConfigManager::applicationsFolders();
        QCOMPARE(folders.last(), QStringLiteral("/usr/share/applications/"));
        QVERIFY2(QFileInfo(root + folders.first() + entry).isFile(), qPrintable(root + folders.first()));

        const QString name = QCoreApplication::applicationName();
        QStringList commands;
        auto restore = qScopeGuard([name] {
            QCoreApplication::setApplicationName(name);
            config()->setSystemRoot(QString());
            config()->setAutoStartRunner({});
        });
        QCoreApplication::setApplicationName(QStringLiteral("WardeyePro"));
        config()->setSystemRoot(root);
        config()->setAutoStartRunner([&commands](const QString& command) {
            commands << command;
            return 0;
        });
        QCOMPARE(config()->setAutoStart(true), ConfigManager::AutoStartCommand::Ran);
        QCOMPARE(
            commands,
            QStringList {QStringLiteral("pkexec cp %1%2%3 %1/etc/xdg/autostart/%3").arg(root, folders.first(), entry)});

        // Without the entry anywhere nothing runs.
        QVERIFY(QFile::remove(root + folders.first() + entry));
        QCOMPARE(config()->setAutoStart(true), ConfigManager::AutoStartCommand::NoDesktopEntry);
        QCOMPARE(commands.size(), 1);
    }

    // The settings file holds the remembered password, so it and every
    // folder the program makes are the user's alone, from the first write
    // on and after each rewrite; so is the copy of a damaged file.
    void ownFilesAreTheUsersAlone()
    {
        config()->setUserIdProvider([] { return QStringLiteral("user-1"); });
        config()->setPwdState(true);
        config()->setUserPwd(QStringLiteral("Secret#2026"));
        const QString data = config()->getAccountDataPath();
        const QString sdkCache = QDir::cleanPath(config()->getSdkCachePath());
        const QString sdkConfig = config()->getSdkConfigPath();
        for (const QString& folder :
             {m_home->configPath(), m_home->configPath() + "/system", m_home->dataPath(), m_home->dataPath() + "/data",
              data, sdkConfig, sdkCache, QFileInfo(sdkCache).path()})
            QVERIFY2(TestHome::mode(folder) == 0700, qPrintable(folder));
        QCOMPARE(TestHome::mode(configFile()), 0600);
        // The documents folder that holds the cache folder is the user's.
        QCOMPARE(TestHome::mode(QFileInfo(QFileInfo(sdkCache).path()).path()), 0755);

        // A file made readable by hand is private again after the next save.
        QVERIFY(QFile::setPermissions(configFile(), QFile::Permissions(0x6644)));
        config()->setVideoTourInterval(30);
        QCOMPARE(TestHome::mode(configFile()), 0600);

        writeConfig("[General]\nVideoTourInterval=\"45\n");
        QVERIFY(QFile::setPermissions(configFile(), QFile::Permissions(0x6644)));
        config()->setVideoTourInterval(31);
        const QStringList copies = damagedCopies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(TestHome::mode(m_home->configPath() + "/system/" + copies.first()), 0600);
        QCOMPARE(TestHome::mode(configFile()), 0600);
    }

    // What an earlier run left readable by others is made private at start:
    // every folder and file below the program's folders, but no link's
    // target and nothing beside them.
    void makePrivateTightensWhatAnEarlierRunLeft()
    {
        const QString cache = QDir::cleanPath(config()->getSdkCachePath());
        const QStringList files = {
            m_home->configPath() + "/system/config.ini", m_home->configPath() + "/log/20260101/log_0.log",
            m_home->configPath() + "/sdk/media-deleted-events.txt", m_home->dataPath() + "/data/user-1/group.data",
            cache + "/simcloud-pictures/1-2.jpg"};
        const QString outside = m_home->path() + "/Downloads/clip.mp4";
        for (const QString& file : files + QStringList {outside}) {
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            QVERIFY(QFile::setPermissions(file, QFile::Permissions(0x6644)));
        }
        const QString link = m_home->configPath() + "/sdk/clip.mp4";
        QVERIFY(QFile::link(outside, link));
        QStringList folders;
        for (const QString& root : {m_home->configPath(), m_home->dataPath(), QFileInfo(cache).path()}) {
            folders << root;
            QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext())
                folders << it.next();
        }
        for (const QString& folder : folders)
            QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7755)));

        config()->makePrivate();
        for (const QString& folder : folders)
            QVERIFY2(TestHome::mode(folder) == 0700, qPrintable(folder));
        for (const QString& file : files)
            QVERIFY2(TestHome::mode(file) == 0600, qPrintable(file));
        QCOMPARE(TestHome::mode(outside), 0644);
        QCOMPARE(TestHome::mode(m_home->path() + "/Downloads"), 0755);
    }

    // The walk takes only group and other access: a folder the user chose
    // for downloads inside the program's folder under Documents keeps its
    // mode, with what it holds and the folders that hold it, and a folder
    // made read-only stays read-only. A link to a folder is not followed.
    void makePrivateSparesChosenAndReadOnlyFolders()
    {
        const QString cache = QDir::cleanPath(config()->getSdkCachePath());
        const QString programFolder = QFileInfo(cache).path();
        const QString chosen = programFolder + "/clips";
        const QString clip = chosen + "/front/clip.mp4";
        const QString readOnly = m_home->configPath() + "/log/kept";
        const QString outside = m_home->path() + "/shared";
        QVERIFY(QDir().mkpath(QFileInfo(clip).path()));
        QVERIFY(QDir().mkpath(readOnly));
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(QFile::link(outside, cache + "/shared"));
        QFile file(clip);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QFile::setPermissions(clip, QFile::Permissions(0x6644)));
        for (const QString& folder : {programFolder, chosen, QFileInfo(clip).path(), cache, outside})
            QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7755)));
        QVERIFY(QFile::setPermissions(readOnly, QFile::Permissions(0x5555)));
        config()->setRecordDownloadPath(chosen);
        auto reset = qScopeGuard([] { config()->setRecordDownloadPath(QString()); });

        config()->makePrivate();
        for (const QString& folder : {programFolder, chosen, QFileInfo(clip).path(), outside})
            QVERIFY2(TestHome::mode(folder) == 0755, qPrintable(folder));
        QCOMPARE(TestHome::mode(clip), 0644);
        QCOMPARE(TestHome::mode(cache), 0700);
        QCOMPARE(TestHome::mode(readOnly), 0500);

        // Once the folder is chosen elsewhere, the program's folder is
        // private again.
        config()->setRecordDownloadPath(outside);
        config()->makePrivate();
        QCOMPARE(TestHome::mode(programFolder), 0700);
        QCOMPARE(TestHome::mode(outside), 0755);
    }

    // A settings file that cannot be written is told once a run, with its
    // path; every failure is logged.
    void anUnsavableFileIsToldOnce()
    {
        QVERIFY(QDir().mkpath(configFile()));
        QStringList told;
        config()->setSaveFailureHandler([&told](ConfigManager::SaveKind, const QString& path) { told << path; });
        auto reset = qScopeGuard([] { config()->setSaveFailureHandler({}); });
        const QRegularExpression failure(QStringLiteral("^配置文件写入失败"));
        QTest::ignoreMessage(QtWarningMsg, failure);
        config()->setVideoTourInterval(30);
        QCOMPARE(told, QStringList {configFile()});
        QTest::ignoreMessage(QtWarningMsg, failure);
        config()->setTipsSoundState(false);
        QCOMPARE(told.size(), 1);

        // Written again: nothing more is told.
        QVERIFY(QDir(configFile()).removeRecursively());
        config()->setVideoTourInterval(30);
        QCOMPARE(config()->getVideoTourInterval(), 30);
        QCOMPARE(told.size(), 1);
    }

    // On a full disk (here the file-size limit: the file as it is fits,
    // anything longer does not) a write never leaves the settings shorter:
    // the remembered sign-in survives. Each kind of failure is told once
    // while the disk stays full, and again after a save of its kind. The
    // refused changes stay the values in force, and the next save that
    // succeeds writes them with its own.
    void aFullDiskKeepsTheSettingsAndTellsEachKind()
    {
        using Kind = ConfigManager::SaveKind;
        config()->setUserAccount(QStringLiteral("porch@example.com"));
        config()->setUserPwd(QStringLiteral("Secret#2026"));
        config()->setPwdState(true);
        const QByteArray before = readFile(configFile());
        QList<QPair<Kind, QString>> told;
        config()->setSaveFailureHandler([&told](Kind kind, const QString& path) { told.append({kind, path}); });
        auto reset = qScopeGuard([] { config()->setSaveFailureHandler({}); });
        const QRegularExpression failure(QStringLiteral("^配置文件写入失败"));
        for (int i = 0; i < 4; ++i)
            QTest::ignoreMessage(QtWarningMsg, failure);

        FileSizeLimit full(before.size());
        QVERIFY(full.active());
        config()->setTipsSoundState(false);
        config()->setVideoTourInterval(45);
        config()->setUserPwd(QStringLiteral("AnotherSecret#2027"));
        config()->setPwdState(false);
        full.lift();

        QCOMPARE(readFile(configFile()), before);
        QCOMPARE(config()->getUserAccount(), QStringLiteral("porch@example.com"));
        QCOMPARE(config()->getUserPwd(), QStringLiteral("AnotherSecret#2027"));
        QVERIFY(!config()->getPwdState());
        QVERIFY(!config()->getTipsSoundState());
        const QList<QPair<Kind, QString>> once {{Kind::Settings, configFile()}, {Kind::SignIn, configFile()}};
        QCOMPARE(told, once);
        QCOMPARE(config()->pendingSaves(), (QList<Kind> {Kind::SignIn, Kind::Settings}));
        QCOMPARE(QDir(m_home->configPath() + "/system").entryList(QDir::Files | QDir::Hidden),
                 QStringList {"config.ini"});

        config()->setHoverTipsState(false);
        QVERIFY(!config()->hasPendingSaves());
        QSettings written(configFile(), QSettings::IniFormat);
        QCOMPARE(written.value("VideoTourInterval").toInt(), 45);
        QCOMPARE(written.value("TipsSoundState").toBool(), false);
        QCOMPARE(written.value("HoverTipsState").toBool(), false);
        QCOMPARE(written.value("PwdState").toBool(), false);

        QTest::ignoreMessage(QtWarningMsg, failure);
        FileSizeLimit again(readFile(configFile()).size());
        config()->setVideoTourInterval(600);
        again.lift();
        QCOMPARE(told.size(), 3);
        QCOMPARE(told.last().first, Kind::Settings);
        QCOMPARE(config()->getVideoTourInterval(), 600);
        QVERIFY(config()->retryPendingSaves());
    }

    // A change the disk refused is written once there is room, by whichever
    // comes first: the periodic retry, the next save that succeeds, or the
    // exit's last try; the file read afresh (as the next start reads it)
    // then holds it, and the user is told once that it is saved again.
    // Until then a password the user asked to forget is known to be still
    // on disk.
    void aRefusedChangeIsWrittenOnceThereIsRoom_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("writtenBy");
        QTest::newRow("forget the password, retry") << "forget"
                                                    << "retry";
        QTest::newRow("forget the password, exit") << "forget"
                                                   << "exit";
        QTest::newRow("switch, next save") << "switch"
                                           << "save";
        QTest::newRow("switch, retry") << "switch"
                                       << "retry";
    }

    void aRefusedChangeIsWrittenOnceThereIsRoom()
    {
        QFETCH(QString, change);
        QFETCH(QString, writtenBy);
        config()->setUserPwd(QStringLiteral("Secret#2026"));
        config()->setPwdState(true);
        const QByteArray before = readFile(configFile());
        int savedAgain = 0;
        config()->setSavedAgainHandler([&savedAgain] { ++savedAgain; });
        config()->setRetryInterval(writtenBy == "retry" ? 50 : 600000);
        auto reset = qScopeGuard([] {
            config()->setSavedAgainHandler({});
            config()->setRetryInterval(0);
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^配置文件写入失败")));
        if (change == "forget")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^配置文件写入失败")));
        {
            FileSizeLimit full(10);
            QVERIFY(full.active());
            if (change == "forget") {
                config()->setUserPwd(QString());
                config()->setPwdState(false);
                QVERIFY(config()->isForgottenPasswordStored());
            } else {
                config()->setHoverTipsState(false);
            }
            QTest::qWait(120);
        }
        QCOMPARE(readFile(configFile()), before);
        QCOMPARE(config()->getHoverTipsState(), change != "switch");
        QCOMPARE(config()->getPwdState(), change != "forget");
        QCOMPARE(savedAgain, 0);

        if (writtenBy == "save")
            config()->setVideoTourInterval(20);
        else if (writtenBy == "exit")
            QVERIFY(config()->retryPendingSaves());
        QTRY_VERIFY(!config()->hasPendingSaves());
        QCOMPARE(savedAgain, 1);
        QVERIFY(!config()->isForgottenPasswordStored());
        QSettings afresh(configFile(), QSettings::IniFormat);
        QCOMPARE(afresh.value("HoverTipsState", true).toBool(), change != "switch");
        QCOMPARE(afresh.value("PwdState").toBool(), change != "forget");
        QCOMPARE(afresh.value("NativeFormat/UserPwd").toString().isEmpty(), change == "forget");
    }
};

QTEST_GUILESS_MAIN(tst_ConfigManager)
#include "tst_configmanager.moc"
