#ifndef WARDEYE_CONFIGMANAGER_H
#define WARDEYE_CONFIGMANAGER_H

#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>

// Layouts of the live grid, by number of panes.
enum SplitScreenMode : int {
    SplitScreen_1 = 1,
    SplitScreen_4 = 4,
    SplitScreen_8 = 8,
    SplitScreen_9 = 9,
    SplitScreen_16 = 16,
    SplitScreen_25 = 25,
};

// True for the pane counts above.
inline bool isSplitScreenMode(int mode)
{
    switch (mode) {
    case SplitScreen_1:
    case SplitScreen_4:
    case SplitScreen_8:
    case SplitScreen_9:
    case SplitScreen_16:
    case SplitScreen_25:
        return true;
    default:
        return false;
    }
}

// Minutes shown on one page of the playback time axis.
enum TimeAxisType : int {
    TimeAxis_30 = 30,
    TimeAxis_60 = 60,
    TimeAxis_120 = 120,
    TimeAxis_360 = 360,
    TimeAxis_720 = 720,
    TimeAxis_1440 = 1440,
};

// State of the main window when it was last closed.
enum WindowType : int {
    WindowType_Normal = 0,
    WindowType_Maximized = 1,
};

// The program's settings and folders. Every access opens the INI file
// "system/config.ini" under getConfigPath() afresh, so a value written by one
// call is seen by the next one and nothing is cached.
//
// A settings file that cannot be parsed (or was cut short) is copied aside
// unchanged, as "config.ini.damaged-<date>-<time>", before anything writes to
// it; the keys that can still be read are kept and the others read as their
// defaults. Writes replace the file atomically, and only with a file that was
// checked to be whole: a full disk never leaves it shorter or empty.
//
// The folders made here, and the settings file and its damaged copies, are
// the user's alone (folders 0700, files 0600): the file holds the remembered
// password.
//
// GUI thread only.
class ConfigManager : public QObject
{
    Q_OBJECT
public:
    // Answers the logged-in account's user id; empty when no account is known.
    using UserIdProvider = std::function<QString()>;

    static ConfigManager* getInstance();

    // What a file the program keeps holds, so that a failed save can say
    // what was not kept: a setting, the remembered sign-in (account, area
    // code, password and whether to remember it), the groups, or which group
    // each device is in.
    enum class SaveKind { Settings, SignIn, Groups, DeviceGroups };
    // Told the kind and the file's path when a save fails. One failure of a
    // kind is told, and the next one again only once a save of that kind has
    // succeeded in between: a full disk gives one message per kind of file,
    // not one per save. Setting a handler starts afresh.
    using SaveFailureHandler = std::function<void(SaveKind kind, const QString& path)>;
    void setSaveFailureHandler(SaveFailureHandler handler);
    // Every save of a file the program keeps ends here, saved or not.
    void reportSave(SaveKind kind, const QString& path, bool saved);

    // A change the disk refused stays pending: a setting keeps its new value
    // (the getters answer it) and a document its text, and they are written
    // with the next save that succeeds (of any file), by a retry every 30 s
    // while any is pending, and by retryPendingSaves() (at exit). A later
    // save of the same key or file replaces the pending one.
    //
    // Writes `text` as the document at `path` (FileUtils::write) and reports
    // the save; the text stays pending when it could not be written.
    bool saveDocument(SaveKind kind, const QString& path, const QString& text);
    // The kinds of change still pending, the remembered sign-in first.
    QList<SaveKind> pendingSaves() const;
    bool hasPendingSaves() const;
    // Tries every pending change again, the settings file first; true when
    // nothing is pending afterwards.
    bool retryPendingSaves();
    // Called once when everything pending has been written.
    void setSavedAgainHandler(std::function<void()> handler);
    // The retry's period (tests); 0 gives back the 30 s.
    void setRetryInterval(int ms);
    // True while forgetting the remembered password is pending and the
    // settings file still holds a password.
    bool isForgottenPasswordStored();

    // Takes group and other access from the configuration, data and library
    // cache folders and everything in them, as an earlier run may have left
    // them. Run once at start, by the one running copy.
    void makePrivate();

    // Set by the account model once it exists; until then (or with an empty
    // function) no account is known and the per-account folder is "temp".
    void setUserIdProvider(UserIdProvider provider);

    QVariant getValue(const QString& key, const QVariant& defaultValue = QVariant());
    void setValue(const QString& key, const QVariant& value);
    // The same inside the group "NativeFormat".
    QVariant getNativeValue(const QString& key, const QVariant& defaultValue = QVariant());
    void setNativeValue(const QString& key, const QVariant& value);

    QString getUserAccount();
    void setUserAccount(const QString& account);
    // The area code ("+86") chosen at the last sign-in with a phone number;
    // empty while none is stored.
    QString getUserAreaCode();
    void setUserAreaCode(const QString& code);
    // Stored enciphered (AES-128 ECB, zero padding, Base64); the password is
    // trimmed first. A stored value that cannot be deciphered reads as empty.
    QString getUserPwd();
    void setUserPwd(const QString& password);
    bool isTestServer();
    void setServerType(bool testServer);
    bool getPwdState();
    void setPwdState(bool state);
    // 0 stays 0; any other stored number reads as 1.
    WindowType getWindowType();
    void setWindowType(WindowType type);
    QRect getWindowRect();
    void setWindowRect(QRect rect);
    // The stored number as it is; no check that it is one of the layouts.
    SplitScreenMode getReviewSplitScreenMode();
    void setReviewSplitScreenMode(SplitScreenMode mode);
    bool getTipsSoundState();
    void setTipsSoundState(bool state);
    bool getHoverTipsState();
    void setHoverTipsState(bool state);
    int getSystemLanguage();
    void setSystemLanguage(int language);
    // The three folder getters return getDefaultDownloadPath() while nothing
    // (or an empty text) is stored; the setters store the text as given.
    QString getRecordDownloadPath();
    void setRecordDownloadPath(const QString& path);
    QString getScreenShotPath();
    void setScreenShotPath(const QString& path);
    QString getTransCodingPath();
    void setTransCodingPath(const QString& path);
    int getVideoTourInterval();
    void setVideoTourInterval(int seconds);

    // Folders, derived on every call. The configuration and data folders have
    // no trailing separator, the others do; all but the download folder are
    // created (with missing parents) when they do not exist.
    QString getConfigPath();
    QString getDataPath();
    QString getDefaultSdkCachePath();
    QString getSdkCachePath();
    QString getSdkConfigPath();
    QString getAccountDataPath();
    QString getDeviceDataPath();
    QString getGroupDataPath();
    QString getDefaultDownloadPath();

    // Start with the desktop. The program's desktop entry (the application
    // name in lower case + ".desktop", installed in the applications folder)
    // is copied into, or removed from, the system-wide autostart folder by a
    // command through pkexec. The command blocks until it, and the user's
    // answer to the password prompt, are done; its status is not trusted:
    // isAutoStart() tells the real state.
    enum class AutoStartCommand {
        Ran,            // the command ran (whatever it achieved)
        NoDesktopEntry, // switching on without an installed entry: nothing ran
    };
    // Runs one shell command and answers its exit status.
    using CommandRunner = std::function<int(const QString& command)>;

    AutoStartCommand setAutoStart(bool on);
    bool isAutoStart();
    // The entry's file name, and where the command copies it from and to.
    static QString desktopEntryName();
    // Where the entry is looked for, in order: the applications folder under
    // the install prefix the program was built for (where its own install
    // rule puts the entry), then the system's, /usr/share/applications/.
    static QStringList applicationsFolders();
    // The first of applicationsFolders() that holds the entry (the first of
    // them when none does), unless setAutoStartFolders() replaced it.
    QString applicationsFolder() const;
    QString autoStartFolder() const;
    // Replace the command runner (an empty one: the system shell) and the two
    // folders (an empty text: the look-up above and /etc/xdg/autostart/);
    // tests use them so that nothing runs pkexec or writes the system's
    // autostart folder. A folder is given with its trailing separator.
    void setAutoStartRunner(CommandRunner runner);
    void setAutoStartFolders(const QString& applicationsFolder, const QString& autoStartFolder);
    // A folder put before the system's folders above (an empty text: none),
    // as an install's DESTDIR is: a test installs there and keeps the look-up.
    void setSystemRoot(const QString& root);

private:
    explicit ConfigManager(QObject* parent = nullptr);

    QString configFilePath();
    // The value in the settings file, without the pending changes.
    QVariant readStored(const QString& group, const QString& key, const QVariant& defaultValue);
    // Writes every pending setting in one write; `changed` is the kind told
    // when it fails.
    bool writePendingValues(SaveKind changed);
    // Starts or stops the retry, and tells when the last pending change is
    // written.
    void settlePending();
    QVariant readValue(const QString& group, const QString& key, const QVariant& defaultValue);
    void writeValue(const QString& group, const QString& key, const QVariant& value);
    QString folderValue(const QString& key);

    static ConfigManager* m_instance;
    UserIdProvider m_userIdProvider;
    CommandRunner m_autoStartRunner;
    SaveFailureHandler m_saveFailureHandler;
    // One bit per SaveKind: a failure told and no save of the kind since.
    unsigned m_saveFailuresTold = 0;
    struct PendingValue
    {
        QString group;
        QString key;
        QVariant value;
    };
    struct PendingFile
    {
        SaveKind kind;
        QString text;
    };
    // In the order changed.
    QList<PendingValue> m_pendingValues;
    // By path.
    QMap<QString, PendingFile> m_pendingFiles;
    QTimer m_retryTimer;
    std::function<void()> m_savedAgainHandler;
    bool m_retrying = false;
    bool m_hadPending = false;
    QString m_applicationsFolder;
    QString m_autoStartFolder;
    QString m_systemRoot;
};

#endif // WARDEYE_CONFIGMANAGER_H
