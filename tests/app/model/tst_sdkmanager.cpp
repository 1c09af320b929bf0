/*
 * Drives the SdkManager singleton against simcloud, which stands in for the cloud library. Tests
 * push notices into simcloud, let the event loop deliver them, and read the outcome from
 * SdkManager's signals or from simcloud's log of requests. One ModelSession serves the whole run,
 * so login, network and device state carry over from test to test: each test sets up what it
 * needs, and the last one stops the library for good. ModelSession::drain() separates the tests
 * and settles pending deliveries before a count is checked.
 */
#include "ModelSession.h"

#include "ConfigManager.h"
#include "ResUtils.h"

#include <QDir>
#include <QElapsedTimer>

namespace {

SdkManager* sdk()
{
    return SdkManager::getInstance();
}

// Records whether each emission of a signal ran on the GUI thread.
struct ThreadProbe
{
    int calls = 0;
    int offGuiThread = 0;
    void hit()
    {
        ++calls;
        if (!GuiThread::isGuiThread())
            ++offGuiThread;
    }
};

// Only the function names, in call order, so that the sequence can be compared apart from the
// arguments.
std::vector<std::string> requestNames()
{
    std::vector<std::string> names;
    for (const SimcloudRequest& request : simcloud_requests())
        names.push_back(request.function);
    return names;
}

} // namespace

class tst_SdkManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<ModelSession>();
        QVERIFY(ModelSession::drain());
        // No server status reported yet.
        QVERIFY(!sdk()->isLogin());
    }
    void cleanupTestCase() { m_session.reset(); }
    // Qt Test runs this before each test function and each data row, so notices left over from the
    // previous one do not reach the next one's spies.
    void init() { QVERIFY(ModelSession::drain()); }

    void initSdkCallsInTheFixedOrder_data()
    {
        QTest::addColumn<bool>("testServer");
        QTest::newRow("cloud server") << false;
        QTest::newRow("test server") << true;
    }
    void initSdkCallsInTheFixedOrder()
    {
        QFETCH(bool, testServer);
        ConfigManager* config = ConfigManager::getInstance();
        config->setServerType(testServer);
        // Empties the request log, so the list compared below starts with the first call of
        // initSdk().
        simcloud_reset();
        sdk()->initSdk();
        // The setting belongs to a shared singleton; it is put back at once so that later tests
        // run with the cloud server.
        config->setServerType(false);

        std::vector<std::string> expected {"ZJ_Init", "ZJ_SetAuthInfo", "ZJ_SetAppVersion", "ZJ_SetNetStatus",
                                           "ZJ_SetLocalLanguage"};
        // The signalling address goes in just before ZJ_Start, at index 5, only with the test
        // server. The cloud row makes six calls, the test row seven.
        if (testServer)
            expected.push_back("ZJ_SetLocalSignAddr");
        expected.push_back("ZJ_Start");
        // The full list is compared, so an extra or repeated call fails too. Success here also
        // makes the fixed indexes below valid.
        QCOMPARE(requestNames(), expected);

        const std::vector<SimcloudRequest> log = simcloud_requests();
        QCOMPARE(log[0].args, (std::vector<std::string> {config->getSdkConfigPath().toStdString(),
                                                         config->getSdkCachePath().toStdString()}));
        QCOMPARE(log[1].args, (std::vector<std::string> {"82539d62f0f54b78", "4031872265904418"}));
        QCOMPARE(log[2].args, std::vector<std::string> {"2.2.2.1"});
        QCOMPARE(log[3].args, std::vector<std::string> {"2"});
        QCOMPARE(log[4].args, std::vector<std::string> {std::to_string(ResUtils::getSystemLanguage())});
        if (testServer)
            QCOMPARE(log[5].args, std::vector<std::string> {SdkManager::kTestSignalHost});
        // The monitors are in place again: a push still arrives.
        QSignalSpy loggedIn(sdk(), &SdkManager::sendThirdLoginFinished);
        simcloud_push_server_status(EN_ZJ_SERVER_STATUS_LOGGED_IN, 0);
        QVERIFY(loggedIn.wait(10000));
    }

    // A server-status push from simcloud's thread arrives on the GUI thread;
    // isLogin() follows the state, and reason 2008 gives only the forced
    // logout, whatever the state.
    void serverStatusPush_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("loginFinished");
        QTest::addColumn<int>("thirdLogout");
        QTest::addColumn<bool>("isLogin");
        QTest::newRow("logged in") << 4 << 0 << 1 << 0 << true;
        // State and reason act separately: state 4 with reason 2008 gives a logout and no finished
        // login, yet isLogin() stays true because it looks at the state alone.
        QTest::newRow("logged in, elsewhere too") << 4 << 2008 << 0 << 1 << true;
        QTest::newRow("offline, logged in elsewhere") << 0 << 2008 << 0 << 1 << false;
        QTest::newRow("connected") << 2 << 0 << 0 << 0 << false;
        QTest::newRow("offline") << 0 << 0 << 0 << 0 << false;
    }
    void serverStatusPush()
    {
        QFETCH(int, state);
        QFETCH(int, reason);
        ThreadProbe finished;
        ThreadProbe logout;
        QSignalSpy finishedSpy(sdk(), &SdkManager::sendThirdLoginFinished);
        QSignalSpy logoutSpy(sdk(), &SdkManager::sendThirdLogout);
        QMetaObject::Connection a = connect(sdk(), &SdkManager::sendThirdLoginFinished, this,
                                            [&finished] { finished.hit(); });
        QMetaObject::Connection b = connect(sdk(), &SdkManager::sendThirdLogout, this, [&logout] { logout.hit(); });

        simcloud_push_server_status(state, reason);
        QVERIFY(ModelSession::drain());
        // The lambdas hold references to locals while their context object, the test class, lives
        // on. Without the disconnect, a push in a later test would write to dead variables.
        disconnect(a);
        disconnect(b);

        // QTEST compares with the data column named in its second argument.
        QTEST(int(finishedSpy.count()), "loginFinished");
        QTEST(int(logoutSpy.count()), "thirdLogout");
        QCOMPARE(finished.offGuiThread + logout.offGuiThread, 0);
        QTEST(sdk()->isLogin(), "isLogin");
    }

    // The connection's drop and return reach the GUI thread once per change,
    // whatever the cloud repeats meanwhile; a forced logout is no drop.
    void cloudConnectionChangesOncePerChange()
    {
        // Starts from a known connected state, so that the first push below counts as a drop.
        simcloud_push_server_status(EN_ZJ_SERVER_STATUS_LOGGED_IN, 0);
        QVERIFY(ModelSession::drain());
        struct Push
        {
            int state;
            int reason;
        };
        const Push pushes[] = {{0, 0}, {0, 0},    {1, 0},    {0, 2008}, {3, 0}, {2, 0},
                               {4, 0}, {0, 2008}, {4, 2008}, {0, 0},    {4, 0}};
        QList<bool> changes;
        ThreadProbe probe;
        QMetaObject::Connection c = connect(sdk(), &SdkManager::sendCloudConnectionChange, this,
                                            [&changes, &probe](bool connected) {
                                                changes << connected;
                                                probe.hit();
                                            });
        for (const Push& push : pushes)
            simcloud_push_server_status(push.state, push.reason);
        QVERIFY(ModelSession::drain());
        disconnect(c);
        // The first {0, 0} gives false and its repeat nothing; the return gives one true, though
        // several states follow. The {0, 2008} and {4, 2008} after it add nothing, and the last
        // two pushes give false and true.
        QCOMPARE(changes, (QList<bool> {false, true, false, true}));
        QCOMPARE(probe.offGuiThread, 0);
    }

    // Here simcloud itself ends a real session instead of a made-up status being pushed, so
    // isLogin() must finish false.
    void forcedLogoutAfterARealLogin()
    {
        QVERIFY(ModelSession::loginDemo());
        QVERIFY(sdk()->isLogin());
        // Created after the login, so the login's own finished signal is not counted.
        QSignalSpy finished(sdk(), &SdkManager::sendThirdLoginFinished);
        QSignalSpy logout(sdk(), &SdkManager::sendThirdLogout);
        QVERIFY(simcloud_force_logout());
        QVERIFY(logout.wait(10000));
        // Lets a repeated logout arrive before the count is checked; the wait above returns at the
        // first one.
        QVERIFY(ModelSession::drain());
        QCOMPARE(logout.count(), 1);
        QCOMPARE(finished.count(), 0);
        QVERIFY(!sdk()->isLogin());
    }

    // Ten notices within 200 ms give one sendGroupUpdate, a second after the
    // first notice reached the GUI thread; a later notice starts a new wait.
    void groupNoticesAreCoalesced()
    {
        QElapsedTimer clock;
        qint64 firstNotice = -1;
        qint64 update = -1;
        QMetaObject::Connection a = connect(sdk(), &SdkManager::sendUserGroupUpdate, this, [&] {
            // Only the first time is kept, since the delay is measured from the first notice and
            // not from the last.
            if (firstNotice < 0)
                firstNotice = clock.elapsed();
        });
        QMetaObject::Connection b = connect(sdk(), &SdkManager::sendGroupUpdate, this, [&] {
            if (update < 0)
                update = clock.elapsed();
        });
        QSignalSpy notices(sdk(), &SdkManager::sendUserGroupUpdate);
        QSignalSpy updates(sdk(), &SdkManager::sendGroupUpdate);

        // Must start before the notices are fired, because both lambdas read the clock.
        clock.start();
        simcloud_fire_group_updates(10, 20);
        QVERIFY(updates.wait(10000));
        QCOMPARE(notices.count(), 10);
        QVERIFY2(update - firstNotice >= 1000, qPrintable(QString::number(update - firstNotice)));
        // The upper bound leaves two seconds of slack for a busy machine; the lower bound is the
        // rule itself.
        QVERIFY2(update - firstNotice < 3000, qPrintable(QString::number(update - firstNotice)));
        // 1500 ms is longer than the one-second wait, so a second update from the same ten notices
        // would show up here.
        QVERIFY(!updates.wait(1500));
        QCOMPARE(updates.count(), 1);

        simcloud_fire_group_update();
        QVERIFY(updates.wait(10000));
        QCOMPARE(updates.count(), 2);
        disconnect(a);
        disconnect(b);
    }

    // Device notices arrive on the GUI thread with their values.
    void deviceMonitorsReachTheGuiThread()
    {
        QVERIFY(ModelSession::loginDemo());
        const QString camera = QStringLiteral("WDP0000001");
        ThreadProbe probe;
        QMetaObject::Connection connections[] = {
            connect(sdk(), &SdkManager::sendDeviceStatueChange, this, [&probe] { probe.hit(); }),
            connect(sdk(), &SdkManager::sendDeviceEventNotice, this, [&probe] { probe.hit(); }),
            connect(sdk(), &SdkManager::sendFoundDevice, this, [&probe] { probe.hit(); }),
        };
        QSignalSpy status(sdk(), &SdkManager::sendDeviceStatueChange);
        QSignalSpy events(sdk(), &SdkManager::sendDeviceEventNotice);
        QSignalSpy found(sdk(), &SdkManager::sendFoundDevice);

        // The first of two status changes; setting the camera online further down is the second,
        // and it also leaves the camera awake for later tests.
        QVERIFY(simcloud_set_device_sleeping(camera.toStdString()));
        QVERIFY(simcloud_fire_event(camera.toStdString(), 100001));
        SimcloudLanDevice lan;
        lan.code = "CT7399999999";
        lan.model = "IPC-C20";
        lan.deviceId = "WDP0009999";
        lan.ip = "192.168.1.99";
        // The simulated LAN must hold the device before the search starts, because the search is
        // what reports it.
        simcloud_set_lan_devices({lan});
        QVERIFY(win_isLogin());
        QVERIFY(ModelSession::drain());
        QVERIFY(ZJ_StartLanSearch() == 0);
        QTRY_COMPARE_WITH_TIMEOUT(found.count(), 1, 10000);
        QVERIFY(ModelSession::drain());
        // Puts simcloud's usual LAN devices back, so the made-up one does not show up in later
        // searches.
        simcloud_use_world_lan_devices();
        QVERIFY(simcloud_set_device_online(camera.toStdString()));
        QVERIFY(ModelSession::drain());
        for (const QMetaObject::Connection& c : connections)
            disconnect(c);

        QCOMPARE(probe.offGuiThread, 0);
        QCOMPARE(status.count(), 2);
        QCOMPARE(status.at(0).at(0).toString(), camera);
        QCOMPARE(status.at(0).at(1).value<EN_ZJ_DEVICE_STATUS>(), EN_ZJ_DEVICE_STATUS_SLEEP);
        QCOMPARE(status.at(1).at(1).value<EN_ZJ_DEVICE_STATUS>(), EN_ZJ_DEVICE_STATUS_ONLINE);
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.at(0).at(0).toString(), camera);
        QCOMPARE(events.at(0).at(1).value<win::DeviceEventInfo>().eventType, 100001);
        QCOMPARE(found.at(0).at(0).value<WSearchDeviceCallback>().deviceId, lan.deviceId);
    }

    // Off the network, requests are refused (a login answers -1) and pushes
    // stop; back on, the session is announced again.
    void netStateTakesTheLibraryOffTheCloud()
    {
        QVERIFY(ModelSession::loginDemo());
        sdk()->setNetState(false);
        // back() is the latest ZJ_SetNetStatus call: setNetState(false) passes "0", and
        // setNetState(true) further down passes "2".
        QCOMPARE(simcloud_requests("ZJ_SetNetStatus").back().args, std::vector<std::string> {"0"});
        QVERIFY(!simcloud_client_online());
        QSignalSpy failed(sdk(), &SdkManager::sendLoginFailed);
        QSignalSpy status(sdk(), &SdkManager::sendDeviceStatueChange);
        sdk()->userLogin(QString::fromLatin1(ModelSession::kDemoMobile),
                         QString::fromLatin1(ModelSession::kDemoPassword));
        // Changes the device while the client is off the network. The drain below gives a wrongly
        // sent push time to arrive before the count is checked.
        QVERIFY(simcloud_set_device_offline("WDP0000001"));
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.at(0).at(0).toInt(), -1);
        QVERIFY(ModelSession::drain());
        QCOMPARE(status.count(), 0);

        // The spy must exist before the network returns, as the session is announced again without
        // a new login call.
        QSignalSpy loggedIn(sdk(), &SdkManager::sendThirdLoginFinished);
        sdk()->setNetState(true);
        QCOMPARE(simcloud_requests("ZJ_SetNetStatus").back().args, std::vector<std::string> {"2"});
        QVERIFY(loggedIn.wait(10000));
        QVERIFY(sdk()->isLogin());
        // A status notice coming through again shows that pushes have resumed; it also brings the
        // device back online.
        QVERIFY(simcloud_set_device_online("WDP0000001"));
        QVERIFY(status.wait(10000));
    }

    // Runs last: the library is stopped here.
    void destroySdkEndsDeliveriesThenCacheIsCleared()
    {
        QSignalSpy finished(sdk(), &SdkManager::sendThirdLoginFinished);
        sdk()->destroySdk();
        QCOMPARE(simcloud_requests().back().function, std::string("ZJ_Stop"));
        // Both notices are fired after ZJ_Stop, so neither may come through; the finished-login
        // spy checks the status push.
        simcloud_push_server_status(EN_ZJ_SERVER_STATUS_LOGGED_IN, 0);
        simcloud_fire_group_update();
        QVERIFY(ModelSession::drain());
        QCOMPARE(finished.count(), 0);

        ConfigManager* config = ConfigManager::getInstance();
        const QString cache = config->getSdkCachePath();
        const QString configFolder = config->getSdkConfigPath();
        // A file inside makes the folder non-empty, so clearing has to remove contents as well as
        // the folder. It is closed first because Windows refuses to delete an open file.
        QFile marker(configFolder + QStringLiteral("marker"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        QVERIFY(QDir(cache).exists());
        sdk()->clearSdkCache();
        QVERIFY(!QDir(cache).exists());
        QVERIFY(!QDir(configFolder).exists());
        // Missing folders: nothing happens, nothing is reported.
        sdk()->clearSdkCache();
        QVERIFY(!QDir(cache).exists());
    }

private:
    // Created in initTestCase() and released in cleanupTestCase(), so that one session spans all
    // tests.
    std::unique_ptr<ModelSession> m_session;
};

QTEST_GUILESS_MAIN(tst_SdkManager)
#include "tst_sdkmanager.moc"
