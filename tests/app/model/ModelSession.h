#ifndef WARDEYE_TESTS_MODELSESSION_H
#define WARDEYE_TESTS_MODELSESSION_H

#include "../core/TestHome.h"

#include "GuiThread.h"
#include "MetaTypes.h"
#include "SdkManager.h"
#include "UserManager.h"
#include "simcloud_control.h"
#include "win_user.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <memory>

// The program's start-up for a model test: a temporary HOME, the meta types,
// the English catalogue, and the library started by SdkManager on simcloud
// (which answers and pushes from its own threads). Build it in
// initTestCase() and stop it in cleanupTestCase().
class ModelSession
{
public:
    static constexpr const char* kDemoMobile = "13800000001";
    static constexpr const char* kDemoPassword = "Wardeye_2026";
    static constexpr const char* kDemoUserId = "u10000001";
    static constexpr const char* kViewerUserId = "u10000002";

    ModelSession()
    {
        MetaTypes::registerAll();
        if (m_translator.load(QStringLiteral(":/Trans/Translation/language_en.qm")))
            QCoreApplication::installTranslator(&m_translator);
        simcloud_set_live_events(false);
        SdkManager::getInstance()->initSdk();
    }

    ~ModelSession()
    {
        SdkManager::getInstance()->destroySdk();
        simcloud_wait_idle(5000);
        // What the last deliveries posted is run, not left queued at exit.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::removeTranslator(&m_translator);
    }

    const TestHome& home() const { return m_home; }

    // Waits until simcloud has delivered everything due and the GUI thread
    // has run what those deliveries posted.
    static bool drain()
    {
        if (!simcloud_wait_idle(10000))
            return false;
        bool done = false;
        GuiThread::post([&done] { done = true; });
        return QTest::qWaitFor([&done] { return done; }, 10000);
    }

    // Logs in through SdkManager and waits for the server status 4.
    static bool login(const QString& account, const QString& password)
    {
        SdkManager* sdk = SdkManager::getInstance();
        QSignalSpy loggedIn(sdk, &SdkManager::sendThirdLoginFinished);
        sdk->userLogin(account, password);
        return loggedIn.wait(10000) && drain();
    }

    // Loads the world `json` without the state an earlier run left, then
    // logs in to its account `mobile` (password "Wardeye_2026").
    static bool loginWorld(const char* json, const QString& mobile)
    {
        QFile::remove(QString::fromStdString(simcloud_state_path()));
        std::string error;
        if (!simcloud_load_world_string(json, &error)) {
            qWarning("world: %s", error.c_str());
            return false;
        }
        return login(mobile, QStringLiteral("Wardeye_2026"));
    }

    static bool loginDemo()
    {
        if (win_isLogin() && win_getUserId() == kDemoUserId)
            return true;
        return login(QString::fromLatin1(kDemoMobile), QString::fromLatin1(kDemoPassword));
    }

private:
    TestHome m_home;
    QTranslator m_translator;
};

#endif // WARDEYE_TESTS_MODELSESSION_H
