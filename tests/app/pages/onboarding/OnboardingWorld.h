#pragma once

#include "../../model/ModelSession.h"
#include "ConfigManager.h"
#include "DeviceManager.h"
#include "GroupManager.h"
#include "MsgTipToast.h"

#include <QApplication>
#include <QFile>

#include <memory>

// The demo account on a fresh demo world for each test: the four unbound
// cameras WDP0000032..35 (codes CT7300000032..35) answer the LAN search,
// the account has only the default group and no saved assignment. stop()
// drops the model before the library stops, as logging out does.
class OnboardingWorld
{
public:
    static QString freeCam(int n) { return QStringLiteral("WDP00000%1").arg(31 + n); }
    static QString freeCode(int n) { return QStringLiteral("CT73000000%1").arg(31 + n); }

    void start() { m_session = std::make_unique<ModelSession>(); }

    // The demo world as shipped, logged in afresh.
    static bool reset()
    {
        DeviceManager::clear();
        GroupManager::clear();
        QFile::remove(QString::fromStdString(simcloud_state_path()));
        simcloud_load_demo_world();
        simcloud_use_world_lan_devices();
        simcloud_reset();
        if (!ModelSession::login(QString::fromLatin1(ModelSession::kDemoMobile),
                                 QString::fromLatin1(ModelSession::kDemoPassword)))
            return false;
        QFile::remove(ConfigManager::getInstance()->getGroupDataPath());
        QFile::remove(ConfigManager::getInstance()->getDeviceDataPath());
        takeToasts();
        return !DeviceManager::getInstance()->getDeviceInfoList().isEmpty()
               && GroupManager::getInstance()->getGroupList().size() == 1;
    }

    void stop()
    {
        DeviceManager::clear();
        GroupManager::clear();
        m_session.reset();
    }

    // Until simcloud is idle and the GUI thread has run what it posted, a
    // few times over: the two-step flows send their second step from the
    // GUI thread.
    static bool settle()
    {
        for (int i = 0; i < 3; ++i) {
            if (!ModelSession::drain())
                return false;
        }
        return true;
    }

    // The group the device is filed in; -2 while it is not in the table.
    static int groupOf(const QString& deviceId)
    {
        DeviceMainInfo* info = DeviceManager::getInstance()->getDeviceMainInfo(deviceId);
        return info ? info->groupId : -2;
    }

    static int groupNamed(const QString& name)
    {
        for (const GroupInfo& group : GroupManager::getInstance()->getGroupList()) {
            if (group.name == name)
                return group.id;
        }
        return -1;
    }

    // The texts of the toasts shown so far, sorted; the toasts are closed.
    static QStringList takeToasts()
    {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* toast = qobject_cast<MsgTipToast*>(widget)) {
                texts.append(toast->text());
                delete toast;
            }
        }
        texts.sort();
        return texts;
    }

private:
    std::unique_ptr<ModelSession> m_session;
};
