#pragma once

#include "DeviceManager.h"
#include "MetaTypes.h"
#include "SdkManager.h"
#include "simcloud_control.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

// The demo account signed in for a gallery sheet of the live page, signed out
// again when the sheet is drawn.
class DemoAccount
{
public:
    DemoAccount()
    {
        MetaTypes::registerAll();
        simcloud_set_live_events(false);
        simcloud_load_demo_world();
        SdkManager* sdk = SdkManager::getInstance();
        sdk->initSdk();
        QEventLoop loop;
        QObject::connect(sdk, &SdkManager::sendThirdLoginFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        sdk->userLogin(QStringLiteral("13800000001"), QStringLiteral("Wardeye_2026"));
        loop.exec();
        simcloud_wait_idle(5000);
        // The sheet draws a moment of a live account: its answers settle.
        QTest::qWait(500);
    }

    ~DemoAccount()
    {
        DeviceManager::clear();
        SdkManager::getInstance()->destroySdk();
        simcloud_wait_idle(5000);
        QCoreApplication::sendPostedEvents();
    }
};
