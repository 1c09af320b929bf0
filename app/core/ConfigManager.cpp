#include "ConfigManager.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

ConfigManager *ConfigManager::m_instance = nullptr;

ConfigManager::ConfigManager(QObject *parent) : QObject(parent) {}

ConfigManager *ConfigManager::getInstance()
{
    if (!m_instance)
        m_instance = new ConfigManager();
    return m_instance;
}

QString ConfigManager::getConfigPath()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir dir(path);
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));
    return path;
}

QString ConfigManager::settingsFile()
{
    return QStringLiteral("%1/system/config.ini").arg(getConfigPath());
}

QVariant ConfigManager::getValue(const QString &key, const QVariant &defaultValue)
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

void ConfigManager::setValue(const QString &key, const QVariant &value)
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue(key, value);
}

int ConfigManager::getSystemLanguage()
{
    return getValue(QStringLiteral("SystemLanguage"), 0).toInt();
}

void ConfigManager::setSystemLanguage(int language)
{
    setValue(QStringLiteral("SystemLanguage"), language);
}
