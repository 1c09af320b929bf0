#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// Settings and folders of the program. Every access opens the INI file afresh,
// so nothing is cached between calls. GUI thread only.
class ConfigManager : public QObject
{
    Q_OBJECT

public:
    // Created on first use without a lock; never deleted.
    static ConfigManager *getInstance();

    // The writable application configuration folder, created when missing;
    // no trailing separator.
    QString getConfigPath();

    QVariant getValue(const QString &key, const QVariant &defaultValue);
    void setValue(const QString &key, const QVariant &value);

    // 0 follows the system, 1 simplified Chinese, 2 English, 3 traditional Chinese.
    int getSystemLanguage();
    void setSystemLanguage(int language);

private:
    explicit ConfigManager(QObject *parent = nullptr);
    QString settingsFile();

    static ConfigManager *m_instance;
};
