#include "ConfigManager.h"
#include "Clock.h"
#include "FileUtils.h"

#include "PrivateFiles.h"
#include "ResUtils.h"
#include "Utf8.h"


#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextCodec>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const QString kNativeGroup = QStringLiteral("NativeFormat");

// The cloud company identifier; it is also the key text of the remembered
// password, so changing it makes every stored password unreadable.
const QString kPasswordKeyText = QStringLiteral("82539d62f0f54b78");

// How often changes the disk refused are tried again while nothing else
// writes them.
constexpr int kDefaultRetryMs = 30000;

const QString kAutoStartFolder = QStringLiteral("/etc/xdg/autostart/");
const QString kSystemApplicationsFolder = QStringLiteral("/usr/share/applications/");

// Whether a line (without its line break) is one that the toolkit's INI
// writer could have produced: printable text, a closed section header, a
// comment, or "key=value" with balanced quotes and no dangling escape. The
// toolkit's reader lets quotes and a trailing backslash run into the next
// line, so a damaged line could otherwise swallow the sound lines after it.
bool isSoundIniLine(const QByteArray& line)
{
    bool highBytes = false;
    for (char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t') || c == 0x7f)
            return false;
        if (c >= 0x80)
            highBytes = true;
    }
    if (highBytes && !isValidUtf8(line))
        return false;

    const QByteArray text = line.trimmed();
    if (text.isEmpty() || text.startsWith(';'))
        return true;
    if (text.startsWith('['))
        return text.indexOf(']') == text.size() - 1;

    bool inQuotes = false;
    bool escaped = false;
    int equals = -1;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (escaped) {
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes) {
            if (c == ';')
                return false;
            if (c == '=' && equals < 0)
                equals = i;
        }
    }
    return !escaped && !inQuotes && equals > 0 && !text.left(equals).trimmed().isEmpty();
}

// The sound lines of an INI file. A last line without its line break (a hand
// edit, or a write cut short) is kept when it parses like the others.
QByteArray soundIniContent(const QByteArray& data)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    QByteArray out;
    int pos = 0;
    if (data.startsWith(bom)) {
        out += bom;
        pos = bom.size();
    }
    while (pos < data.size()) {
        int end = data.indexOf('\n', pos);
        if (end < 0)
            end = data.size();
        QByteArray line = data.mid(pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        if (isSoundIniLine(line))
            out += data.mid(pos, end + 1 - pos);
        pos = end + 1;
    }
    return out;
}

// The content of the settings file, and in `sound` its sound lines. False
// when the file holds nothing but sound lines (or cannot be read).
bool settingsNeedMending(const QString& path, QByteArray* data, QByteArray* sound)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    *data = file.readAll();
    *sound = soundIniContent(*data);
    return *sound != *data;
}

// The content a write of the settings file starts from: the file as it is
// (nothing when there is none), or, when it holds anything the toolkit did
// not write, its sound lines once the file has been copied aside unchanged.
// False when the file cannot be read, or is damaged and could not be copied
// aside; it must not be written then.
bool settingsToRewrite(const QString& path, QByteArray* content)
{
    content->clear();
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    const QByteArray sound = soundIniContent(data);
    if (sound == data) {
        *content = data;
        return true;
    }

    const QString stem = path + QStringLiteral(".damaged-") + Clock::now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString backup = stem;
    for (int n = 1; QFile::exists(backup); ++n)
        backup = stem + QLatin1Char('-') + QString::number(n);
    // The copy holds the remembered password as the file does: it is the
    // user's alone from its first byte.
    if (!PrivateFiles::writeNewFile(backup, data)) {
        qWarning().noquote() << QStringLiteral("配置文件已损坏，备份失败，不再写入：%1").arg(path);
        return false;
    }
    qWarning().noquote() << QStringLiteral("配置文件已损坏，原文件已备份为：%1").arg(backup);
    *content = sound;
    return true;
}

// The file's modification time in milliseconds; -1 when there is no file.
qint64 modifiedMs(const QByteArray& path)
{
    struct stat info;
    if (::stat(path.constData(), &info) != 0)
        return -1;
    return qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

// One value to store in the settings file; an empty group is the top level.
struct SettingsEntry
{
    QString group;
    QString key;
    QVariant value;
};

// Replaces the settings file with `content` and the values set. The
// toolkit writes the settings into a scratch file beside the real one; its
// write can fail unseen (a flush into a full disk inside its commit) and
// leave that file shorter or empty. So the scratch file is checked before it
// replaces the settings: it must end with a line break (a cut one does not)
// and, read afresh, hold every key that was meant to be written (a cut at a
// line break loses the keys after it). Then it is synced and renamed over the
// settings file; on any failure the settings file stays as it was.
bool writeSettings(const QString& path, const QByteArray& content, const QList<SettingsEntry>& entries)
{
    const QFileInfo target(path);
    // Scratch files an earlier write left when the program died in it hold
    // the password too: nothing else writes them, so they go now.
    const QString scratchPattern = QLatin1String(".") + target.fileName() + QLatin1String(".*");
    QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList({scratchPattern}, QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
    QTemporaryFile scratch(target.absolutePath() + QLatin1String("/.") + target.fileName() + QLatin1String(".XXXXXX"));
    scratch.setAutoRemove(false);
    if (!scratch.open())
        return false;
    const QString scratchPath = scratch.fileName();
    const QString checkedPath = scratchPath + QLatin1String("-checked");
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(scratchPath);
        QFile::remove(checkedPath);
    });
    const bool copied = scratch.write(content) == content.size() && scratch.flush();
    scratch.close();
    if (!copied)
        return false;

    QStringList keys;
    {
        QSettings settings(scratchPath, QSettings::IniFormat);
        settings.setAtomicSyncRequired(true);
        for (const SettingsEntry& entry : entries) {
            if (!entry.group.isEmpty())
                settings.beginGroup(entry.group);
            settings.setValue(entry.key, entry.value);
            if (!entry.group.isEmpty())
                settings.endGroup();
        }
        settings.sync();
        if (settings.status() == QSettings::AccessError)
            return false;
        keys = settings.allKeys();
    }
    // Under a name the toolkit has not seen, its reading is not answered
    // from what it remembers of the scratch file.
    if (!QFile::rename(scratchPath, checkedPath))
        return false;
    QFile written(checkedPath);
    if (!written.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = written.readAll();
    if (bytes.isEmpty() || !bytes.endsWith('\n') || QSettings(checkedPath, QSettings::IniFormat).allKeys() != keys)
        return false;
    const QByteArray from = QFile::encodeName(checkedPath);
    const QByteArray to = QFile::encodeName(path);
    // A reader that remembers the old file knows it changed by its size or
    // its time: the new file's time is kept after the old one's, even
    // within one millisecond.
    const qint64 oldMs = modifiedMs(to);
    const qint64 newMs = modifiedMs(from);
    if (oldMs >= 0 && newMs <= oldMs) {
        const qint64 ms = oldMs + 1;
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1000000}};
        if (::futimens(written.handle(), times) != 0)
            return false;
    }
    if (::fchmod(written.handle(), 0600) != 0 || ::fsync(written.handle()) != 0)
        return false;
    written.close();
    return ::rename(from.constData(), to.constData()) == 0;
}

// A user id that is not one plain path component (".", "..", or one holding
// a separator) would place the account folder elsewhere; such ids are
// percent-encoded, ordinary ones are used as they are.
QString accountFolderName(const QString& userId)
{
    if (userId.isEmpty())
        return QStringLiteral("temp");
    if (userId == QLatin1String(".") || userId == QLatin1String("..") || userId.contains(QLatin1Char('/'))
        || userId.contains(QLatin1Char('\\')) || userId.contains(QChar(0)))
        return QString::fromLatin1(QUrl::toPercentEncoding(userId, QByteArray(), "."));
    return userId;
}

QString makePath(const QString& path)
{
    PrivateFiles::makeFolder(path);
    return path;
}

} // namespace

ConfigManager* ConfigManager::m_instance = nullptr;

ConfigManager* ConfigManager::getInstance()
{
    if (!m_instance)
        m_instance = new ConfigManager();
    return m_instance;
}

ConfigManager::ConfigManager(QObject* parent) : QObject(parent)
{
    m_retryTimer.setInterval(kDefaultRetryMs);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { retryPendingSaves(); });
}

void ConfigManager::setUserIdProvider(UserIdProvider provider)
{
    m_userIdProvider = std::move(provider);
}

QString ConfigManager::configFilePath()
{
    return QStringLiteral("%1/system/config.ini").arg(getConfigPath());
}

QVariant ConfigManager::readValue(const QString& group, const QString& key, const QVariant& defaultValue)
{
    // A change the disk refused is the value in force until it is written.
    for (auto it = m_pendingValues.crbegin(); it != m_pendingValues.crend(); ++it) {
        if (it->group == group && it->key == key)
            return it->value;
    }
    return readStored(group, key, defaultValue);
}

QVariant ConfigManager::readStored(const QString& group, const QString& key, const QVariant& defaultValue)
{
    auto read = [&](const QString& file) {
        QSettings settings(file, QSettings::IniFormat);
        if (!group.isEmpty())
            settings.beginGroup(group);
        return settings.value(key, defaultValue);
    };
    const QString path = configFilePath();
    QByteArray data;
    QByteArray sound;
    if (!settingsNeedMending(path, &data, &sound))
        return read(path);
    // A read leaves the file as it is (the next write mends it): the sound
    // lines are read from a copy of their own.
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/config-XXXXXX.ini"));
    if (!copy.open() || copy.write(sound) != sound.size() || !copy.flush())
        return defaultValue;
    return read(copy.fileName());
}

void ConfigManager::setSaveFailureHandler(SaveFailureHandler handler)
{
    m_saveFailureHandler = std::move(handler);
    m_saveFailuresTold = 0;
}

void ConfigManager::reportSave(SaveKind kind, const QString& path, bool saved)
{
    const unsigned bit = 1u << static_cast<unsigned>(kind);
    if (saved) {
        m_saveFailuresTold &= ~bit;
        // The disk took this save: what it refused before goes now too.
        if (hasPendingSaves() && !m_retrying)
            retryPendingSaves();
        else if (!m_retrying)
            settlePending();
        return;
    }
    if (!m_retrying)
        settlePending();
    if ((m_saveFailuresTold & bit) || !m_saveFailureHandler)
        return;
    m_saveFailuresTold |= bit;
    m_saveFailureHandler(kind, path);
}

void ConfigManager::makePrivate()
{
    // A folder the user chose for downloads, snapshots or conversions may lie
    // inside one of ours: it, and every folder that holds it, keeps its mode.
    const QStringList chosen = {getRecordDownloadPath(), getScreenShotPath(), getTransCodingPath()};
    PrivateFiles::tighten(getConfigPath(), chosen);
    PrivateFiles::tighten(getDataPath(), chosen);
    const QString cache = QDir::cleanPath(getSdkCachePath());
    PrivateFiles::tighten(cache, chosen);
    // The folder made for the cache folder holds nothing else of ours.
    PrivateFiles::tightenFolder(QFileInfo(cache).path(), chosen);
}

namespace {

bool isSignInKey(const QString& group, const QString& key)
{
    return (group == kNativeGroup
            && (key == QLatin1String("UserAccount") || key == QLatin1String("UserAreaCode")
                || key == QLatin1String("UserPwd")))
           || (group.isEmpty() && key == QLatin1String("PwdState"));
}

} // namespace

void ConfigManager::writeValue(const QString& group, const QString& key, const QVariant& value)
{
    // The new value joins the changes still pending: one write stores them
    // all, or none of them.
    for (int i = 0; i < m_pendingValues.size(); ++i) {
        if (m_pendingValues.at(i).group == group && m_pendingValues.at(i).key == key) {
            m_pendingValues.removeAt(i);
            break;
        }
    }
    m_pendingValues.append({group, key, value});
    writePendingValues(isSignInKey(group, key) ? SaveKind::SignIn : SaveKind::Settings);
}

bool ConfigManager::writePendingValues(SaveKind changed)
{
    if (m_pendingValues.isEmpty())
        return true;
    const QString path = configFilePath();
    // The file holds the remembered password: it and the scratch files of
    // its writes are the user's alone.
    PrivateFiles::makeFolder(QFileInfo(path).path());
    QList<SettingsEntry> entries;
    bool signIn = false;
    bool settings = false;
    for (const PendingValue& pending : qAsConst(m_pendingValues)) {
        entries.append({pending.group, pending.key, pending.value});
        (isSignInKey(pending.group, pending.key) ? signIn : settings) = true;
    }
    QByteArray content;
    const bool saved = settingsToRewrite(path, &content) && writeSettings(path, content, entries);
    if (saved) {
        m_pendingValues.clear();
        if (signIn)
            reportSave(SaveKind::SignIn, path, true);
        if (settings)
            reportSave(SaveKind::Settings, path, true);
    } else {
        // A retry that fails again is not logged each time.
        if (!m_retrying)
            qWarning().noquote() << QStringLiteral("配置文件写入失败，保留待写：%1").arg(path);
        reportSave(changed, path, false);
    }
    return saved;
}

bool ConfigManager::saveDocument(SaveKind kind, const QString& path, const QString& text)
{
    const bool saved = FileUtils::write(path, text);
    if (saved)
        m_pendingFiles.remove(path);
    else
        m_pendingFiles.insert(path, {kind, text});
    reportSave(kind, path, saved);
    return saved;
}

QList<ConfigManager::SaveKind> ConfigManager::pendingSaves() const
{
    QList<SaveKind> kinds;
    for (const PendingValue& pending : m_pendingValues) {
        const SaveKind kind = isSignInKey(pending.group, pending.key) ? SaveKind::SignIn : SaveKind::Settings;
        if (!kinds.contains(kind))
            kinds.append(kind);
    }
    for (const PendingFile& pending : m_pendingFiles) {
        if (!kinds.contains(pending.kind))
            kinds.append(pending.kind);
    }
    // The sign-in first: it may hold a password the user asked to forget.
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](SaveKind a, SaveKind b) { return (a == SaveKind::SignIn) > (b == SaveKind::SignIn); });
    return kinds;
}

bool ConfigManager::hasPendingSaves() const
{
    return !m_pendingValues.isEmpty() || !m_pendingFiles.isEmpty();
}

bool ConfigManager::retryPendingSaves()
{
    if (m_retrying)
        return !hasPendingSaves();
    m_retrying = true;
    // The settings file first: it holds the remembered sign-in.
    if (!m_pendingValues.isEmpty()) {
        const bool signIn = pendingSaves().contains(SaveKind::SignIn);
        writePendingValues(signIn ? SaveKind::SignIn : SaveKind::Settings);
    }
    const QStringList paths = m_pendingFiles.keys();
    for (const QString& path : paths) {
        const auto it = m_pendingFiles.constFind(path);
        if (it != m_pendingFiles.constEnd())
            saveDocument(it->kind, path, it->text);
    }
    m_retrying = false;
    settlePending();
    return !hasPendingSaves();
}

void ConfigManager::settlePending()
{
    if (hasPendingSaves()) {
        m_hadPending = true;
        if (!m_retryTimer.isActive())
            m_retryTimer.start();
        return;
    }
    m_retryTimer.stop();
    if (!m_hadPending)
        return;
    m_hadPending = false;
    qInfo().noquote() << QStringLiteral("待写的更改已全部保存");
    if (m_savedAgainHandler)
        m_savedAgainHandler();
}

void ConfigManager::setSavedAgainHandler(std::function<void()> handler)
{
    m_savedAgainHandler = std::move(handler);
}

void ConfigManager::setRetryInterval(int ms)
{
    m_retryTimer.setInterval(ms > 0 ? ms : kDefaultRetryMs);
}

bool ConfigManager::isForgottenPasswordStored()
{
    for (const PendingValue& pending : qAsConst(m_pendingValues)) {
        if (pending.group == kNativeGroup && pending.key == QLatin1String("UserPwd")
            && pending.value.toString().isEmpty())
            return !readStored(kNativeGroup, QStringLiteral("UserPwd"), QString()).toString().trimmed().isEmpty();
    }
    return false;
}

QVariant ConfigManager::getValue(const QString& key, const QVariant& defaultValue)
{
    return readValue(QString(), key, defaultValue);
}

void ConfigManager::setValue(const QString& key, const QVariant& value)
{
    writeValue(QString(), key, value);
}

QVariant ConfigManager::getNativeValue(const QString& key, const QVariant& defaultValue)
{
    return readValue(kNativeGroup, key, defaultValue);
}

void ConfigManager::setNativeValue(const QString& key, const QVariant& value)
{
    writeValue(kNativeGroup, key, value);
}

QString ConfigManager::getUserAccount()
{
    return getNativeValue(QStringLiteral("UserAccount"), QString()).toString();
}

void ConfigManager::setUserAccount(const QString& account)
{
    setNativeValue(QStringLiteral("UserAccount"), account);
}

QString ConfigManager::getUserAreaCode()
{
    return getNativeValue(QStringLiteral("UserAreaCode"), QString()).toString();
}

void ConfigManager::setUserAreaCode(const QString& code)
{
    setNativeValue(QStringLiteral("UserAreaCode"), code);
}

QString ConfigManager::getUserPwd()
{
    const QString stored = getNativeValue(QStringLiteral("UserPwd"), QString()).toString().trimmed();
    return ResUtils::aesDecrypt(kPasswordKeyText, stored);
}

void ConfigManager::setUserPwd(const QString& password)
{
    setNativeValue(QStringLiteral("UserPwd"), ResUtils::aesEncryption(kPasswordKeyText, password.trimmed()));
}

bool ConfigManager::isTestServer()
{
    return getNativeValue(QStringLiteral("ServerType"), false).toBool();
}

void ConfigManager::setServerType(bool testServer)
{
    setNativeValue(QStringLiteral("ServerType"), testServer);
}

bool ConfigManager::getPwdState()
{
    return getValue(QStringLiteral("PwdState"), false).toBool();
}

void ConfigManager::setPwdState(bool state)
{
    setValue(QStringLiteral("PwdState"), state);
}

WindowType ConfigManager::getWindowType()
{
    return getValue(QStringLiteral("WindowType"), int(WindowType_Maximized)).toInt() == 0 ? WindowType_Normal
                                                                                          : WindowType_Maximized;
}

void ConfigManager::setWindowType(WindowType type)
{
    setValue(QStringLiteral("WindowType"), int(type));
}

QRect ConfigManager::getWindowRect()
{
    return getValue(QStringLiteral("WindowRect"), QRect()).toRect();
}

void ConfigManager::setWindowRect(QRect rect)
{
    setValue(QStringLiteral("WindowRect"), rect);
}

SplitScreenMode ConfigManager::getReviewSplitScreenMode()
{
    return static_cast<SplitScreenMode>(getValue(QStringLiteral("ReviewSplitScreenMode"), int(SplitScreen_9)).toInt());
}

void ConfigManager::setReviewSplitScreenMode(SplitScreenMode mode)
{
    setValue(QStringLiteral("ReviewSplitScreenMode"), int(mode));
}

bool ConfigManager::getTipsSoundState()
{
    return getValue(QStringLiteral("TipsSoundState"), true).toBool();
}

void ConfigManager::setTipsSoundState(bool state)
{
    setValue(QStringLiteral("TipsSoundState"), state);
}

bool ConfigManager::getHoverTipsState()
{
    return getValue(QStringLiteral("HoverTipsState"), true).toBool();
}

void ConfigManager::setHoverTipsState(bool state)
{
    setValue(QStringLiteral("HoverTipsState"), state);
}

int ConfigManager::getSystemLanguage()
{
    return getValue(QStringLiteral("SystemLanguage"), 0).toInt();
}

void ConfigManager::setSystemLanguage(int language)
{
    setValue(QStringLiteral("SystemLanguage"), language);
}

QString ConfigManager::folderValue(const QString& key)
{
    const QString path = getValue(key, QString()).toString();
    return path.isEmpty() ? getDefaultDownloadPath() : path;
}

QString ConfigManager::getRecordDownloadPath()
{
    return folderValue(QStringLiteral("RecordDownloadPath"));
}

void ConfigManager::setRecordDownloadPath(const QString& path)
{
    setValue(QStringLiteral("RecordDownloadPath"), path);
}

QString ConfigManager::getScreenShotPath()
{
    return folderValue(QStringLiteral("ScreenShotPath"));
}

void ConfigManager::setScreenShotPath(const QString& path)
{
    setValue(QStringLiteral("ScreenShotPath"), path);
}

QString ConfigManager::getTransCodingPath()
{
    return folderValue(QStringLiteral("TransCodingPath"));
}

void ConfigManager::setTransCodingPath(const QString& path)
{
    setValue(QStringLiteral("TransCodingPath"), path);
}

int ConfigManager::getVideoTourInterval()
{
    return getValue(QStringLiteral("VideoTourInterval"), 15).toInt();
}

void ConfigManager::setVideoTourInterval(int seconds)
{
    setValue(QStringLiteral("VideoTourInterval"), seconds);
}

QString ConfigManager::getConfigPath()
{
    return makePath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString ConfigManager::getDataPath()
{
    return makePath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString ConfigManager::getDefaultSdkCachePath()
{
    // The documents folder is the user's, made (when missing) with the
    // user's umask; the program's folders in it are private.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    return makePath(documents + QStringLiteral("/WardeyePro/sdk/"));
}

QString ConfigManager::getSdkCachePath()
{
    return getDefaultSdkCachePath();
}

QString ConfigManager::getSdkConfigPath()
{
    return makePath(getConfigPath() + QStringLiteral("/sdk/"));
}

QString ConfigManager::getAccountDataPath()
{
    const QString userId = m_userIdProvider ? m_userIdProvider() : QString();
    return makePath(getDataPath() + QStringLiteral("/data/") + accountFolderName(userId) + QLatin1Char('/'));
}

QString ConfigManager::getDeviceDataPath()
{
    return getAccountDataPath() + QStringLiteral("device.data");
}

QString ConfigManager::getGroupDataPath()
{
    return getAccountDataPath() + QStringLiteral("group.data");
}

QString ConfigManager::getDefaultDownloadPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString ConfigManager::desktopEntryName()
{
    return QCoreApplication::applicationName().toLower() + QStringLiteral(".desktop");
}

QStringList ConfigManager::applicationsFolders()
{
    // The build's install prefix, as the install rule of the desktop entry
    // uses it (the default prefix gives /usr/local/share/applications/).
    QStringList folders {QStringLiteral(WARDEYE_INSTALL_APPLICATIONS_DIR)};
    if (!folders.contains(kSystemApplicationsFolder))
        folders.append(kSystemApplicationsFolder);
    return folders;
}

QString ConfigManager::applicationsFolder() const
{
    if (!m_applicationsFolder.isEmpty())
        return m_applicationsFolder;
    const QStringList folders = applicationsFolders();
    for (const QString& folder : folders) {
        if (QFileInfo(m_systemRoot + folder + desktopEntryName()).isFile())
            return m_systemRoot + folder;
    }
    return m_systemRoot + folders.first();
}

QString ConfigManager::autoStartFolder() const
{
    return m_autoStartFolder.isEmpty() ? m_systemRoot + kAutoStartFolder : m_autoStartFolder;
}

void ConfigManager::setSystemRoot(const QString& root)
{
    m_systemRoot = root;
}

void ConfigManager::setAutoStartRunner(CommandRunner runner)
{
    m_autoStartRunner = std::move(runner);
}

void ConfigManager::setAutoStartFolders(const QString& applications, const QString& autoStart)
{
    m_applicationsFolder = applications;
    m_autoStartFolder = autoStart;
}

ConfigManager::AutoStartCommand ConfigManager::setAutoStart(bool on)
{
    const QString entry = desktopEntryName();
    const QString source = applicationsFolder() + entry;
    if (on && !QFileInfo(source).isFile()) {
        // Copying nothing would only ask for a password to fail.
        qWarning().noquote() << "no desktop entry to start with the desktop:" << source;
        return AutoStartCommand::NoDesktopEntry;
    }
    const QString command = on ? QStringLiteral("pkexec cp %1 %2%3").arg(source, autoStartFolder(), entry)
                               : QStringLiteral("pkexec rm -f %1%2").arg(autoStartFolder(), entry);
    qInfo().noquote() << command;
    // The status is not looked at: isAutoStart() shows what really happened.
    const int status = m_autoStartRunner ? m_autoStartRunner(command) : std::system(command.toLocal8Bit().constData());
    Q_UNUSED(status);
    return AutoStartCommand::Ran;
}

bool ConfigManager::isAutoStart()
{
    return QFile::exists(autoStartFolder() + desktopEntryName());
}
