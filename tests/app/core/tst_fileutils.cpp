#include "ConfigManager.h"
#include "FileSizeLimit.h"
#include "FileUtils.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool putBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray quoted(const char* literal, const QString& path)
{
    return QByteArray(literal) + " \"" + path.toUtf8() + '"';
}

// Root writes through any permission bits, so a test of a read-only file
// would pass for the wrong reason. The copy runs in a child that has given up
// the privilege to override file permissions (a no-op for an ordinary user)
// and meets the destination the way a user does. Returns 0 when the copy
// succeeded, 1 when it failed, 2 when the privilege could not be given up.
int copyWithoutOverride(const QString& source, const QString& destination)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        if (syscall(SYS_capget, &header, data) != 0)
            _exit(2);
        const quint32 override = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        data[0].effective &= ~override;
        data[0].permitted &= ~override;
        data[0].inheritable &= ~override;
        if (syscall(SYS_capset, &header, data) != 0)
            _exit(2);
        _exit(FileUtils::copy(source, destination) ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

constexpr QFile::Permissions kShared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                       | QFile::ReadGroup | QFile::ReadOther;

} // namespace

class TestFileUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void writeThenReadKeepsTheText();
    void writeReplacesAWholeFile();
    void writeIntoMissingFolderCreatesNothing();
    void diskFullKeepsTheOldFile_data();
    void diskFullKeepsTheOldFile();
    void crashBeforeTheReplaceKeepsTheOldFile();

    void readStopsAtNul();
    void readOfMissingFileIsEmpty();

    void copyReplacesWithSharedReadPermissions_data();
    void copyReplacesWithSharedReadPermissions();
    void copyFromUnreadableSourceKeepsTheDestination();
    void copyModeFollowsTheUmaskUnlessPrivate_data();
    void copyModeFollowsTheUmaskUnlessPrivate();
    void fileNamesListsTextFilesOnly();
    void base64RoundTrip();

    void areaCodeList_data();
    void areaCodeList();
    void areaCodeFilesFormat_data();
    void areaCodeFilesFormat();

private:
    // A private home: tests running beside this one never see its settings.
    QScopedPointer<TestHome> m_home;
    QTemporaryDir m_dir;
};

void TestFileUtils::initTestCase()
{
    ::umask(022);
    QVERIFY(m_dir.isValid());
    m_home.reset(new TestHome);
    QCOMPARE(ConfigManager::getInstance()->getConfigPath(), m_home->configPath());
}

void TestFileUtils::init()
{
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
    m_home->clear();
}

void TestFileUtils::writeThenReadKeepsTheText()
{
    const QString path = m_dir.filePath(QStringLiteral("group.data"));
    const QString text = QStringLiteral("{\n    \"Name\": \"客厅 🙂\"\n}\n");
    QTest::ignoreMessage(QtInfoMsg, quoted("数据写入成功:", path).constData());
    FileUtils::write(path, text);
    QCOMPARE(fileBytes(path), text.toUtf8());
    // The program's own data is the user's alone.
    QCOMPARE(TestHome::mode(path), 0600);
    QTest::ignoreMessage(QtInfoMsg, quoted("数据读取成功:", path).constData());
    QCOMPARE(FileUtils::read(path), text);
}

void TestFileUtils::writeReplacesAWholeFile()
{
    const QString path = m_dir.filePath(QStringLiteral("device.data"));
    QVERIFY(putBytes(path, QByteArray(4096, 'x')));
    QCOMPARE(TestHome::mode(path), 0644);
    FileUtils::write(path, QStringLiteral("short"));
    QCOMPARE(fileBytes(path), QByteArray("short"));
    QCOMPARE(TestHome::mode(path), 0600);
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"device.data"}));
}

void TestFileUtils::writeIntoMissingFolderCreatesNothing()
{
    const QString path = m_dir.filePath(QStringLiteral("missing/group.data"));
    QTest::ignoreMessage(QtWarningMsg, quoted("文件打开失败:", path).constData());
    FileUtils::write(path, QStringLiteral("{}"));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("missing"))));
}

// A write that fails (here at the file-size limit, as on a full disk) must
// leave the previous document whole, answer false and say so in the log. A
// small text stays in the toolkit's buffer until the file is closed, where a
// failure would go unseen; a large one fails while it is written.
void TestFileUtils::diskFullKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("small, buffered") << 100;
    QTest::newRow("large") << 256 * 1024;
}

void TestFileUtils::diskFullKeepsTheOldFile()
{
    QFETCH(int, size);
    const QString path = m_dir.filePath(QStringLiteral("group.data"));
    const QByteArray old("{\n    \"groupList\": [\n    ]\n}\n");
    QVERIFY(putBytes(path, old));

    QTest::ignoreMessage(QtWarningMsg, quoted("文件写入失败:", path).constData());
    FileSizeLimit full(10);
    QVERIFY(full.active());
    const bool written = FileUtils::write(path, QString(size, QLatin1Char('g')));
    full.lift();

    QVERIFY(!written);
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"group.data"}));
}

// The process dies after the new text is in the temporary file and before it
// replaces the old one: the old document is still there, whole.
void TestFileUtils::crashBeforeTheReplaceKeepsTheOldFile()
{
    const QString path = m_dir.filePath(QStringLiteral("device.data"));
    const QByteArray old("{\n    \"DeviceIdList\": [\n    ]\n}\n");
    QVERIFY(putBytes(path, old));

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        FileUtils::setBeforeReplaceHook([](const QString&) { _exit(42); });
        FileUtils::write(path, QString(100000, QLatin1Char('n')));
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 42); // it died where intended

    QCOMPARE(fileBytes(path), old);
    QCOMPARE(FileUtils::read(path).toUtf8(), old);

    // The next write still works and replaces the old document.
    FileUtils::write(path, QStringLiteral("new"));
    QCOMPARE(fileBytes(path), QByteArray("new"));
}

void TestFileUtils::readStopsAtNul()
{
    const QString path = m_dir.filePath(QStringLiteral("nul.data"));
    QVERIFY(putBytes(path, QByteArray("{\"a\":1}\0garbage", 15)));
    QCOMPARE(FileUtils::read(path), QStringLiteral("{\"a\":1}"));
    QVERIFY(putBytes(path, QByteArray("\0rest", 5)));
    QCOMPARE(FileUtils::read(path), QString());
}

void TestFileUtils::readOfMissingFileIsEmpty()
{
    const QString path = m_dir.filePath(QStringLiteral("none.data"));
    QTest::ignoreMessage(QtWarningMsg, quoted("文件打开失败:", path).constData());
    QVERIFY(FileUtils::read(path).isEmpty());
    QVERIFY(!QFileInfo::exists(path));
}

void TestFileUtils::copyReplacesWithSharedReadPermissions_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("oldPermissions");
    QTest::newRow("no old file") << false << 0;
    QTest::newRow("private old file") << true
                                      << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QTest::newRow("read-only old file") << true
                                        << int(QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup
                                               | QFile::ReadOther);
    QTest::newRow("owner-read-only old file") << true << int(QFile::ReadOwner | QFile::ReadUser);
    QTest::newRow("inaccessible old file") << true << 0;
}

void TestFileUtils::copyReplacesWithSharedReadPermissions()
{
    QFETCH(bool, existing);
    QFETCH(int, oldPermissions);
    const QString source = QStringLiteral(":/File/File/license_list_template.xlsx");
    const QString destination = m_dir.filePath(QStringLiteral("codes.xlsx"));
    if (existing) {
        QVERIFY(putBytes(destination, "old content"));
        QVERIFY(QFile::setPermissions(destination, QFile::Permissions(oldPermissions)));
    }

    QCOMPARE(copyWithoutOverride(source, destination), 0);
    QCOMPARE(QFile::permissions(destination), kShared);
    QCOMPARE(fileBytes(destination), fileBytes(source));
    // The temporary file became the copy: nothing else is left in the folder.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"codes.xlsx"}));

    const QString fresh = m_dir.filePath(QStringLiteral("fresh.txt"));
    QVERIFY(FileUtils::copy(destination, fresh));
    QCOMPARE(fileBytes(fresh), fileBytes(destination));
    QCOMPARE(QFile::permissions(fresh), kShared);
}

void TestFileUtils::copyFromUnreadableSourceKeepsTheDestination()
{
    const QString source = m_dir.filePath(QStringLiteral("gone.xlsx"));
    const QString destination = m_dir.filePath(QStringLiteral("keep.xlsx"));
    QVERIFY(putBytes(destination, "precious"));
    QTest::ignoreMessage(QtWarningMsg, quoted("文件打开失败:", source).constData());
    QVERIFY(!FileUtils::copy(source, destination));
    QCOMPARE(fileBytes(destination), QByteArray("precious"));

    const QString intoMissingFolder = m_dir.filePath(QStringLiteral("no/such/folder.xlsx"));
    QTest::ignoreMessage(QtWarningMsg, quoted("文件打开失败:", intoMissingFolder).constData());
    QVERIFY(!FileUtils::copy(destination, intoMissingFolder));

    // A folder in the way is not replaced, and the temporary file goes away.
    const QString folder = m_dir.filePath(QStringLiteral("folder.xlsx"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(putBytes(folder + QStringLiteral("/inside"), "kept"));
    QTest::ignoreMessage(QtWarningMsg, quoted("文件写入失败:", folder).constData());
    QVERIFY(!FileUtils::copy(destination, folder));
    QCOMPARE(fileBytes(folder + QStringLiteral("/inside")), QByteArray("kept"));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"folder.xlsx", "keep.xlsx"}));
}

void TestFileUtils::copyModeFollowsTheUmaskUnlessPrivate_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<bool>("privateCopy");
    QTest::addColumn<int>("mode");
    QTest::newRow("shared, umask 022") << 022 << false << 0644;
    QTest::newRow("shared, umask 002") << 002 << false << 0664;
    QTest::newRow("shared, umask 077") << 077 << false << 0600;
    QTest::newRow("private, umask 000") << 0 << true << 0600;
}

// A copy the user asked for (the saved template) gets the user's umask; a
// copy of the program's data (a damaged file set aside) is private.
void TestFileUtils::copyModeFollowsTheUmaskUnlessPrivate()
{
    QFETCH(int, umask);
    QFETCH(bool, privateCopy);
    const mode_t old = ::umask(mode_t(umask));
    auto restore = qScopeGuard([old] { ::umask(old); });
    const QString destination = m_dir.filePath(QStringLiteral("copy.xlsx"));
    QVERIFY(putBytes(destination, "old content"));
    QVERIFY(FileUtils::copy(QStringLiteral(":/File/File/license_list_template.xlsx"), destination,
                            privateCopy ? FileUtils::Access::Private : FileUtils::Access::Shared));
    QTEST(TestHome::mode(destination), "mode");
}

void TestFileUtils::fileNamesListsTextFilesOnly()
{
    for (const char* name : {"b.txt", "a.txt", "A.txt", "notes.log", "txt"})
        QVERIFY(putBytes(m_dir.filePath(QString::fromLatin1(name)), "x"));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.txt")));
    QCOMPARE(FileUtils::getFileNames(m_dir.path()), QStringList({"A.txt", "a.txt", "b.txt"}));
    QCOMPARE(FileUtils::getFileNames(m_dir.filePath(QStringLiteral("missing"))), QStringList());
}

void TestFileUtils::base64RoundTrip()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    image.setPixelColor(2, 1, QColor(255, 0, 0, 128));
    const QString text = FileUtils::imageToBase64(QPixmap::fromImage(image));
    QVERIFY(QByteArray::fromBase64(text.toLatin1()).startsWith("\x89PNG"));
    const QImage back = FileUtils::Base64ToPixmap(text).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(back, image);

    QVERIFY(FileUtils::Base64ToPixmap(QStringLiteral("not an image")).isNull());
    QVERIFY(FileUtils::Base64ToPixmap(QString()).isNull());
}

void TestFileUtils::areaCodeList_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("china");
    QTest::newRow("simplified Chinese") << 1 << 212 << "阿富汗+93"
                                        << "中国+86";
    QTest::newRow("English") << 2 << 214 << "Afghanistan+93"
                             << "China+86";
    // Names as they are written in traditional Chinese, not the simplified
    // ones in other characters.
    QTest::newRow("traditional Chinese") << 3 << 212 << "阿富汗+93"
                                         << "中國+86";
}

void TestFileUtils::areaCodeList()
{
    QFETCH(int, language);
    QFETCH(int, entries);
    QFETCH(QString, first);
    QFETCH(QString, china);
    ConfigManager::getInstance()->setSystemLanguage(language);
    const QStringList list = FileUtils::getAreaCodeList();
    QCOMPARE(list.size(), entries);
    QCOMPARE(list.first(), first);
    QVERIFY(list.contains(china));
    const QRegularExpression entry(QStringLiteral("^\\S(.*\\S)?\\+[1-9][0-9]{0,3}$"));
    for (const QString& line : list) {
        QVERIFY2(entry.match(line).hasMatch(), qPrintable(line));
        QCOMPARE(line.split(QLatin1Char('+')).size(), 2);
    }
}

void TestFileUtils::areaCodeFilesFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("lines");
    QTest::newRow("cn") << ":/File/File/areacode_cn.txt" << 212;
    QTest::newRow("en") << ":/File/File/areacode_en.txt" << 214;
    QTest::newRow("tw") << ":/File/File/areacode_tw.txt" << 212;
}

void TestFileUtils::areaCodeFilesFormat()
{
    QFETCH(QString, path);
    QFETCH(int, lines);
    const QByteArray bytes = fileBytes(path);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!bytes.endsWith('\n'));
    QVERIFY(!bytes.contains('\r'));
    QCOMPARE(bytes.count('\n'), lines - 1);
    QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes); // valid UTF-8
    // Hand-kept lists carry stray trailing blanks and tabs; readers trim them.
    QVERIFY(bytes.contains(" \n") || bytes.contains("\t\n"));
}

QTEST_MAIN(TestFileUtils)
#include "tst_fileutils.moc"
