#pragma once

#include "GroupManager.h"
#include "MetaTypes.h"
#include "SdkManager.h"
#include "simcloud_control.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

// A logged-in account for the sheets whose widgets ask the model (in the
// gallery's own home folder): loads a simcloud world, logs `mobile` in and
// stops the library when it goes.
class GalleryAccount
{
public:
    GalleryAccount(const char* worldJson, const QString& mobile)
    {
        MetaTypes::registerAll();
        simcloud_set_live_events(false);
        simcloud_load_world_string(worldJson);
        SdkManager* sdk = SdkManager::getInstance();
        sdk->initSdk();
        QEventLoop loop;
        QObject::connect(sdk, &SdkManager::sendThirdLoginFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        sdk->userLogin(mobile, QStringLiteral("Wardeye_2026"));
        loop.exec();
    }

    ~GalleryAccount()
    {
        GroupManager::clear();
        SdkManager::getInstance()->destroySdk();
        simcloud_wait_idle(5000);
        QCoreApplication::sendPostedEvents();
    }
};
