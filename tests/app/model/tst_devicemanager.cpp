#include "DeviceWorld.h"

#include "AccountDataFile.h"
#include "ConfigManager.h"
#include "FileSizeLimit.h"
#include "FileUtils.h"
#include "FrameSlices.h"
#include "JsonUtils.h"

#include "simcloud_media_control.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <string>

using namespace DeviceWorld;

namespace {

QStringList sortedIds(const QList<DeviceInfo*>& devices)
{
    QStringList ids;
    for (DeviceInfo* device : devices)
        ids.append(device->getDeviceId());
    return ids;
}

const QStringList kCameras {kCardCam, kBatteryCam, kOfflineCam, kSimCam, kSpareCam, kSharedCam};

// An account too large to be built in one slice: the owner's cameras
// "LG00000000" and on, in one cloud group.
constexpr int kLargeCount = 3000;

QString largeId(int i)
{
    return QStringLiteral("LG%1").arg(i, 8, 10, QLatin1Char('0'));
}

QByteArray largeWorld()
{
    QByteArray json = R"({"accounts": [{"userId": "u20000001", "mobile": "86-13900000001",
                          "password": "Wardeye_2026", "nickName": "Model Owner"}],
                          "groups": [{"id": "g1", "name": "Home", "owner": "u20000001", "members": []}],
                          "devices": [)";
    for (int i = 0; i < kLargeCount; ++i)
        json += QStringLiteral(R"(%1{"id": "%2", "code": "CL%3", "owner": "u20000001", "group": "g1",
                                 "name": "Cam %3", "status": "offline"})")
                    .arg(i ? "," : "")
                    .arg(largeId(i))
                    .arg(i)
                    .toUtf8();
    return json + "]}";
}

// Appends the manager's table signals to seen, as "signal id", while
// context lives.
void recordSignals(DeviceManager* manager, QObject* context, QStringList* seen)
{
    QObject::connect(manager, &DeviceManager::sendDeviceListReady, context, [seen] { seen->append("ready"); });
    QObject::connect(manager, &DeviceManager::sendDeviceOnlineStateChange, context,
                     [seen](const QString& id) { seen->append("online " + id); });
    QObject::connect(manager, &DeviceManager::sendDeviceDataChange, context,
                     [seen](const QString& id) { seen->append("data " + id); });
    QObject::connect(manager, &DeviceManager::sendRemovedDevice, context,
                     [seen](const QString& id) { seen->append("removed " + id); });
}

} // namespace

class tst_DeviceManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_session = std::make_unique<ModelSession>();
        QVERIFY(start());
    }
    void cleanupTestCase()
    {
        DeviceManager::clear();
        GroupManager::clear();
        m_session.reset();
    }
    void init()
    {
        QFile::remove(devicePath());
        QFile::remove(groupPath());
        QFile::remove(devicePath() + ".corrupt");
        QFile::remove(groupPath() + ".corrupt");
    }
    void cleanup()
    {
        DeviceManager::clear();
        GroupManager::clear();
        QVERIFY(ModelSession::drain());
    }

    void tableHonoursSavedGroupsAndLeavesOutNonCameras()
    {
        writeFile(groupPath(), JsonUtils::getGroupInfoJson({GroupInfo(1000, "x"), GroupInfo(1500, "Yard")}).toUtf8());
        writeFile(devicePath(),
                  JsonUtils::getDeviceIdJson({{kCardCam, 1500}, {kBatteryCam, 1700}, {kSpareCam, 7}}).toUtf8());
        DeviceManager* manager = rebuild();

        QCOMPARE(sortedIds(manager->getDeviceInfoList()), kCameras);
        QVERIFY(!manager->exist(kHub));
        QCOMPARE(manager->findDeviceList(QString(), 0).size(), kCameras.size());
        QCOMPARE(manager->getDeviceIdList(1500), QStringList {kCardCam});
        QCOMPARE(manager->getDeviceMainInfo(kBatteryCam)->groupId, 1000);
        QCOMPARE(manager->getDeviceMainInfo(kSpareCam)->groupId, 1000);
        QCOMPARE(manager->getDeviceNumOfGroup(1000), kCameras.size() - 1);
        QCOMPARE(manager->getOwnerDeviceIdList(false, 0), QStringList {kSharedCam});
        QVERIFY(manager->isLowPower(kBatteryCam));
        QVERIFY(!manager->isLowPower(kSpareCam));
        QCOMPARE(GroupManager::getInstance()->getGroupInfo(1000).name, QStringLiteral("Default Grouping"));
        // Owner names arrive from the library and are applied on the GUI thread.
        QTRY_COMPARE(manager->getDeviceMainInfo(kSharedCam)->ownerName, QStringLiteral("Other Owner"));
        QTRY_COMPARE(manager->getDeviceMainInfo(kSpareCam)->ownerName, QStringLiteral("Model Owner"));
    }

    // A page that asks while the table is built gets the whole table, and
    // the ready signal still follows once, from the event loop. One that
    // waits for the signal finds the whole table then; so does a logout
    // before it, which leaves nothing behind.
    void askingDuringTheBuildSeesTheWholeTable()
    {
        DeviceManager* manager = rebuild();
        QVERIFY(!manager->isReady());
        QSignalSpy ready(manager, &DeviceManager::sendDeviceListReady);
        QCOMPARE(sortedIds(manager->getDeviceInfoList()), kCameras);
        QVERIFY(manager->isReady());
        QCOMPARE(ready.count(), 0);
        QVERIFY(ready.wait(5000));
        QVERIFY(ModelSession::drain());
        QCOMPARE(ready.count(), 1);

        manager = rebuild();
        QSignalSpy waited(manager, &DeviceManager::sendDeviceListReady);
        int sizeAtReady = -1;
        connect(manager, &DeviceManager::sendDeviceListReady, this,
                [manager, &sizeAtReady] { sizeAtReady = manager->getDeviceInfoList().size(); });
        QVERIFY(waited.wait(5000));
        QCOMPARE(sizeAtReady, kCameras.size());

        rebuild();
        DeviceManager::clear();
        QVERIFY(ModelSession::drain());
    }

    // Between two slices of a large build: notices for a device already
    // made and for one still to come wait until the table is whole and then
    // arrive in their order, as do owner names answered before then; a page
    // that asks finishes the build; a device deleted meanwhile ends up out of
    // the table.
    void changesBetweenSlicesEndRight()
    {
        // Back to the small world, for the tests after this one, also when
        // this one fails.
        auto restore = qScopeGuard([] {
            DeviceManager::clear();
            ModelSession::drain();
            start();
        });
        QVERIFY(ModelSession::loginWorld(largeWorld().constData(), QString::fromLatin1(kOwnerMobile)));
        DeviceManager* manager = rebuild();
        QStringList seen;
        QObject context;
        recordSignals(manager, &context, &seen);
        const QString made = largeId(0);
        const QString toCome = largeId(kLargeCount - 1);
        const QString deleted = largeId(kLargeCount - 2);
        bool between = false;
        int sizeAsked = -1;
        QSignalSpy removeResult(SdkManager::getInstance(), &SdkManager::sendDeviceRemoveResult);
        // Runs after the first slice, which re-queues the rest behind it.
        FrameSlices::instance()->after(0, manager, [&] {
            between = !manager->isReady();
            manager->onDeviceStateChange(toCome, EN_ZJ_DEVICE_STATUS_ONLINE);
            manager->onDeviceConfigChange(made);
            manager->onDeviceStateChange(made, EN_ZJ_DEVICE_STATUS_ONLINE);
            SdkManager::getInstance()->removeDevice(deleted);
            QVERIFY(seen.isEmpty());
            sizeAsked = manager->getDeviceInfoList().size();
            // The owners asked for at the end of the build answer while the
            // announcement still waits for the event loop.
            QThread::msleep(300);
        });
        QTRY_VERIFY_WITH_TIMEOUT(sizeAsked >= 0, 10000);
        QVERIFY2(between, "the build fit in one slice: the account is too small to show slicing");
        QVERIFY(sizeAsked >= kLargeCount - 1);
        QTRY_COMPARE(seen.value(0), QStringLiteral("ready"));
        QCOMPARE(seen.mid(1, 3), (QStringList {"online " + toCome, "data " + made, "online " + made}));
        QVERIFY(manager->getDeviceInfo(made)->isOnline());
        QVERIFY(manager->getDeviceInfo(toCome)->isOnline());

        QTRY_COMPARE(removeResult.count(), 1);
        QCOMPARE(removeResult.first().at(0).toInt(), 0);
        simcloud_fire_group_update();
        QTRY_VERIFY_WITH_TIMEOUT(!manager->exist(deleted), 10000);
        QCOMPARE(manager->getDeviceInfoList().size(), kLargeCount - 1);
        QVERIFY(seen.count("removed " + deleted) <= 1);
        QCOMPARE(seen.count("ready"), 1);
    }

    // A refused reading at login is no account without devices: the table
    // says it failed, a status push does not mend it, and it is read again
    // after a wait that grows; the reading that works builds the table as at
    // login and tells pages built on the empty one of every device.
    void aRefusedReadAtLoginIsReadAgainUntilItWorks()
    {
        simcloud_fail_next("ZJ_GetGroupInfoList", -1, 2);
        auto restore = qScopeGuard([] {
            simcloud_reset();
            simcloud_set_device_offline(kCardCam);
        });
        DeviceManager* manager = rebuild();
        QStringList seen;
        QObject context;
        recordSignals(manager, &context, &seen);
        QSignalSpy failed(manager, &DeviceManager::sendDeviceListFailed);
        QSignalSpy added(manager, &DeviceManager::sendAddedDevice);
        QSignalSpy counted(manager, &DeviceManager::sendDeviceNumChange);
        QVERIFY(manager->isListFailed());
        QVERIFY(!manager->isReady());
        QVERIFY(manager->getDeviceInfoList().isEmpty());
        QCOMPARE(manager->nextRetryMs(), 1000);

        // The wait before each reading again, as each refused one set it
        // (taken as it happens: a loaded machine may hold the loop past it).
        QList<int> waits;
        connect(manager, &DeviceManager::sendDeviceNumChange, &context, [&] {
            if (manager->isListFailed())
                waits << manager->nextRetryMs();
        });

        QVERIFY(simcloud_set_device_online(kCardCam));
        QVERIFY(simcloud_wait_idle(5000));
        QTest::qWait(100);
        QVERIFY(manager->isListFailed());
        QVERIFY(manager->getDeviceInfoList().isEmpty());
        QVERIFY(seen.isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(manager->isReady(), 10000);
        QCOMPARE(waits, QList<int> {2000});
        QVERIFY(!manager->isListFailed());
        QCOMPARE(manager->nextRetryMs(), -1);
        QCOMPARE(sortedIds(manager->getDeviceInfoList()), kCameras);
        QVERIFY(manager->getDeviceInfo(kCardCam)->isOnline());
        QTRY_COMPARE(added.count(), kCameras.size());
        QTRY_VERIFY(!counted.isEmpty());
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().at(0).toBool(), false);
        QCOMPARE(seen.count("ready"), 1);
        QVERIFY(simcloud_requests("ZJ_GetGroupInfoList").size() >= 3);
    }

    // Reading again by hand (the page's button) works at once, and a group
    // notice reads the list too.
    void aRefusedReadAtLoginIsMendedByHandOrByAGroupNotice_data()
    {
        QTest::addColumn<bool>("byHand");
        QTest::newRow("by hand") << true;
        QTest::newRow("group notice") << false;
    }
    void aRefusedReadAtLoginIsMendedByHandOrByAGroupNotice()
    {
        QFETCH(bool, byHand);
        simcloud_fail_next("ZJ_GetGroupInfoList", -1);
        DeviceManager* manager = rebuild();
        QVERIFY(manager->isListFailed());
        QSignalSpy ready(manager, &DeviceManager::sendDeviceListReady);
        if (byHand)
            manager->reloadDeviceList();
        else
            manager->updateDevice();
        QVERIFY(ready.wait(5000));
        QVERIFY(!manager->isListFailed());
        QCOMPARE(sortedIds(manager->getDeviceInfoList()), kCameras);
    }

    // After the automatic round ran out, a group notice through the library
    // (a burst of two, which the manager takes as one) reads the list again and,
    // refused once more, starts a new round, whose first retry mends it.
    void aGroupNoticeStartsANewRoundAfterTheLastRanOut()
    {
        simcloud_fail_next("ZJ_GetGroupInfoList", -1, 100);
        auto restore = qScopeGuard([] { simcloud_reset(); });
        DeviceManager* manager = rebuild();
        QVERIFY(manager->isListFailed());
        // The round's retries, run as their timer would when due.
        for (int retry = 0; retry < 5; ++retry) {
            QVERIFY2(manager->nextRetryMs() > 0, qPrintable(QString::number(retry)));
            manager->readAgain();
        }
        QVERIFY(manager->isListFailed());
        QCOMPARE(manager->nextRetryMs(), -1);

        QSignalSpy failed(manager, &DeviceManager::sendDeviceNumChange);
        simcloud_fire_group_updates(2, 50);
        QVERIFY(failed.wait(5000));
        QVERIFY(manager->isListFailed());
        QCOMPARE(manager->nextRetryMs(), 1000);

        simcloud_reset();
        QSignalSpy ready(manager, &DeviceManager::sendDeviceListReady);
        QVERIFY(ready.wait(5000));
        QVERIFY(!manager->isListFailed());
        QCOMPARE(sortedIds(manager->getDeviceInfoList()), kCameras);
    }

    // A refused reading after the table was built removes no device.
    void aRefusedReadAfterLoginKeepsTheTable()
    {
        DeviceManager* manager = rebuild();
        QCOMPARE(sortedIds(manager->getDeviceInfoList()), kCameras);
        // The next turn reads the list anew.
        QVERIFY(ModelSession::drain());
        QSignalSpy removed(manager, &DeviceManager::sendRemovedDevice);
        simcloud_fail_next("ZJ_GetGroupInfoList", -1);
        auto unarm = qScopeGuard([] { simcloud_reset(); });
        manager->updateDevice();
        QCOMPARE(removed.count(), 0);
        QCOMPARE(sortedIds(manager->getDeviceInfoList()), kCameras);
        QVERIFY(manager->isListFailed());
        QCOMPARE(manager->nextRetryMs(), 1000);
        QVERIFY(ModelSession::drain());
        manager->reloadDeviceList();
        QVERIFY(!manager->isListFailed());
        QCOMPARE(manager->nextRetryMs(), -1);
        QCOMPARE(sortedIds(manager->getDeviceInfoList()), kCameras);
    }

    void findAndPlayState()
    {
        DeviceManager* manager = rebuild();
        QCOMPARE(sortedIds(manager->findDeviceList(kSpareCam, 0)), QStringList {kSpareCam});
        QCOMPARE(sortedIds(manager->findDeviceList("Cam", 1000)).size(), kCameras.size());
        QVERIFY(manager->findDeviceList("cam", 0).isEmpty());

        QSignalSpy played(manager, &DeviceManager::sendDevicePlayStateChange);
        QVERIFY(manager->isCanPlay(kSpareCam));
        manager->setPlayState(kSpareCam, true);
        manager->setPlayState(kSpareCam, true);
        QCOMPARE(played.count(), 1);
        QVERIFY(!manager->isCanPlay(kSpareCam));
        QVERIFY(manager->isCanPlay(kCardCam));
        DeviceManager::setTouringQuery([](const QString& id) { return id == kCardCam; });
        QVERIFY(!manager->isCanPlay(kCardCam));
        DeviceManager::setTouringQuery({});
        QVERIFY(manager->isCanPlay(kCardCam));
        QVERIFY(!manager->isCanPlay(kHub));
    }

    void statusPushesFlipOnlineAndRefreshTheCard()
    {
        DeviceManager* manager = rebuild();
        DeviceInfo* device = manager->getDeviceInfo(kCardCam);
        QVERIFY(!device->isOnline());
        QVERIFY(!device->hasTfCard());
        QVERIFY(device->isNoCloudAndCard());

        QSignalSpy changed(manager, &DeviceManager::sendDeviceOnlineStateChange);
        QVERIFY(simcloud_set_device_online(kCardCam));
        QVERIFY(changed.wait(5000));
        QCOMPARE(changed.takeFirst().at(1).value<EN_ZJ_DEVICE_STATUS>(), EN_ZJ_DEVICE_STATUS_ONLINE);
        QVERIFY(device->isOnline());
        QTRY_VERIFY(manager->hasTfCard(kCardCam));

        QVERIFY(simcloud_set_device_offline(kCardCam));
        QVERIFY(changed.wait(5000));
        QVERIFY(!device->isOnline());
        QVERIFY(!manager->hasTfCard(kCardCam));
        QVERIFY(!device->is4GNet());
    }

    void simDeviceLearnsItsNetworkAndPlan()
    {
        DeviceManager* manager = rebuild();
        DeviceInfo* device = manager->getDeviceInfo(kSimCam);
        QVERIFY(!device->is4GNet());
        QVERIFY(device->has4GCard());
        device->initData();
        QTRY_VERIFY(device->is4GNet());
        QTRY_VERIFY(device->isPlat4GCard());
        QVERIFY(device->has4GTraffic());
        QVERIFY(!manager->getDeviceInfo(kSpareCam)->has4GCard());
    }

    // Refreshes of one device within a second give one card request; other
    // devices are not held back by it.
    void recordRefreshesCoalescePerDevice()
    {
        DeviceManager* manager = rebuild();
        simcloud_reset();
        const auto cardRequests = [](const char* deviceId) {
            int count = 0;
            for (const SimcloudRequest& request : simcloud_requests("ZJ_GetPeerTfCardInf"))
                count += request.args.at(1) == deviceId ? 1 : 0;
            return count;
        };
        for (int i = 0; i < 3; ++i)
            manager->onDeviceConfigChange(kSpareCam);
        manager->onDeviceConfigChange(kSimCam);
        QTRY_COMPARE(cardRequests(kSpareCam), 1);
        QTRY_COMPARE(cardRequests(kSimCam), 1);
        // Deliberately a fixed time: nothing more may be asked within it.
        QTest::qWait(300);
        QCOMPARE(cardRequests(kSpareCam), 1);
    }

    // The refresh two seconds after the build reads the library's list once
    // for every device due with it, and may find that reading a little old:
    // what a push or an accepted rename wrote since must survive it.
    void refreshAfterTheBuildKeepsNewerWrites_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::newRow("status push") << false;
        QTest::newRow("accepted rename") << true;
    }
    void refreshAfterTheBuildKeepsNewerWrites()
    {
        QFETCH(bool, rename);
        DeviceManager* manager = rebuild();
        QVERIFY(!manager->getDeviceInfoList().isEmpty());
        QElapsedTimer built;
        built.start();
        DeviceInfo* device = manager->getDeviceInfo(kCardCam);
        QVERIFY(!device->isOnline());
        const QString name = device->getDeviceName();

        // Within a second of the refresh, as another device's refresh due
        // with it would take it.
        QTest::qWait(1300);
        std::unique_ptr<DeviceMainInfo> reading(
            SdkManager::getInstance()->getRecentDeviceInfo(kCardCam, 60000, nullptr));
        QVERIFY(reading);
        QCOMPARE(reading->name, name);
        if (rename) {
            QVERIFY(manager->modifyDeviceName(kCardCam, QStringLiteral("Porch")));
            QTRY_COMPARE(manager->getDeviceName(kCardCam), QStringLiteral("Porch"));
        } else {
            QSignalSpy changed(manager, &DeviceManager::sendDeviceOnlineStateChange);
            QVERIFY(simcloud_set_device_online(kCardCam));
            QVERIFY(changed.wait(5000));
            QVERIFY(device->isOnline());
        }
        // The refresh falls due at most 2.1 s after the build.
        QTest::qWait(static_cast<int>(std::max<qint64>(0, 2600 - built.elapsed())));
        if (rename) {
            QCOMPARE(manager->getDeviceName(kCardCam), QStringLiteral("Porch"));
            QVERIFY(manager->modifyDeviceName(kCardCam, name));
            QTRY_COMPARE(manager->getDeviceName(kCardCam), name);
        } else {
            QVERIFY(device->isOnline());
            QVERIFY(simcloud_set_device_offline(kCardCam));
            QTRY_VERIFY(!device->isOnline());
        }
    }

    void groupUpdateBurstRemovesAndAddsOnce()
    {
        DeviceManager* manager = rebuild();
        QSignalSpy removed(manager, &DeviceManager::sendRemovedDevice);
        QSignalSpy added(manager, &DeviceManager::sendAddedDevice);
        QSignalSpy counted(manager, &DeviceManager::sendDeviceNumChange);
        // A group chosen for the coming device before it is in the table.
        QVERIFY(!manager->switchGroup(QString(kFreeCam), 1000));

        QSignalSpy addResult(SdkManager::getInstance(), &SdkManager::sendDeviceLicenseAddResult);
        QSignalSpy removeResult(SdkManager::getInstance(), &SdkManager::sendDeviceRemoveResult);
        QVERIFY(manager->deleteDevice(kSpareCam));
        SdkManager::getInstance()->addDeviceByLicense(kFreeCode);
        simcloud_fire_group_updates(5, 50);
        QVERIFY(removeResult.wait(5000));
        QCOMPARE(removeResult.first().at(0).toInt(), 0);
        QTRY_COMPARE(addResult.count(), 1);
        QCOMPARE(addResult.first().at(0).toInt(), 0);

        QVERIFY(counted.wait(5000));
        QVERIFY(ModelSession::drain());
        // Deliberately past the 1 s coalescing wait: the burst must not give
        // a second update within it.
        QTest::qWait(1600);
        QCOMPARE(counted.count(), 1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(0).toString(), QString(kSpareCam));
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first(), (QList<QVariant> {QString(kFreeCam), 1000}));
        QVERIFY(!manager->exist(kSpareCam));
        QVERIFY(manager->exist(kFreeCam));
        QVERIFY(!manager->deleteDevice(kSpareCam));

        // Back as it was, for the tests after this one.
        QVERIFY(start());
    }

    void switchesWithinASecondWriteOnce()
    {
        DeviceManager* manager = rebuild();
        GroupInfo yard(-1, "Yard");
        QVERIFY(GroupManager::getInstance()->addGroup(yard));
        int writes = 0;
        const QString path = devicePath();
        FileUtils::setBeforeReplaceHook([&writes, path](const QString& written) {
            if (written == path)
                ++writes;
        });
        QSignalSpy switched(manager, &DeviceManager::sendSwitchedGroup);
        QVERIFY(manager->switchGroup(QString(kCardCam), yard.id));
        QVERIFY(manager->switchGroup(QString(kBatteryCam), yard.id));
        QVERIFY(manager->switchGroup(QString(kCardCam), 1000));
        QVERIFY(manager->switchGroup(QString(kCardCam), 1000));
        QCOMPARE(switched.count(), 3);
        QCOMPARE(switched.at(0), (QList<QVariant> {QString(kCardCam), yard.id, 1000}));
        QTRY_COMPARE(writes, 1);
        // Deliberately past the one-second write delay: no second write.
        QTest::qWait(1200);
        FileUtils::setBeforeReplaceHook({});
        QCOMPARE(writes, 1);
        const QMap<QString, int> saved = JsonUtils::jsonToDeviceIdMap(QString::fromUtf8(readFile(path)));
        QCOMPARE(saved.value(kBatteryCam), yard.id);
        QCOMPARE(saved.value(kCardCam), 1000);
        QCOMPARE(saved.size(), kCameras.size());

        // A new table places the devices from the file.
        manager = rebuild();
        QCOMPARE(manager->getDeviceIdList(yard.id), QStringList {kBatteryCam});
    }

    // On a full disk (here the file-size limit) the group and device files
    // keep what they held, and each is told once as what was not kept. The
    // refused changes stay pending: the next save that succeeds (here a
    // rename of the group) writes them too, and a new table finds them.
    void aFullDiskKeepsTheDataFilesAndTellsEach()
    {
        using Kind = ConfigManager::SaveKind;
        DeviceManager* manager = rebuild();
        GroupManager* groups = GroupManager::getInstance();
        GroupInfo porch(-1, "Porch");
        QVERIFY(groups->addGroup(porch));
        QVERIFY(manager->switchGroup(QString(kCardCam), porch.id));
        QTRY_COMPARE_WITH_TIMEOUT(
            JsonUtils::jsonToDeviceIdMap(QString::fromUtf8(readFile(devicePath()))).value(kCardCam), porch.id, 20000);
        const QByteArray groupBytes = readFile(groupPath());
        const QByteArray deviceBytes = readFile(devicePath());
        QList<QPair<Kind, QString>> told;
        ConfigManager::getInstance()->setSaveFailureHandler([&told](Kind kind, const QString& path) {
            told.append({kind, path});
        });
        auto reset = qScopeGuard([] { ConfigManager::getInstance()->setSaveFailureHandler({}); });
        const QRegularExpression failure(QStringLiteral("^文件写入失败"));
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtWarningMsg, failure);

        FileSizeLimit full(10);
        QVERIFY(full.active());
        QVERIFY(groups->modifyGroupInfo(GroupInfo(porch.id, "FrontPorch")));
        QVERIFY(groups->modifyGroupInfo(GroupInfo(porch.id, "Front Porch")));
        QVERIFY(manager->switchGroup(QString(kCardCam), 1000));
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 2, 20000);
        full.lift();

        const QList<QPair<Kind, QString>> expected {{Kind::Groups, groupPath()}, {Kind::DeviceGroups, devicePath()}};
        QCOMPARE(told, expected);
        QCOMPARE(readFile(groupPath()), groupBytes);
        QCOMPARE(readFile(devicePath()), deviceBytes);

        QVERIFY(groups->modifyGroupInfo(GroupInfo(porch.id, "Back Porch")));
        QVERIFY(!ConfigManager::getInstance()->hasPendingSaves());
        QCOMPARE(JsonUtils::jsonToDeviceIdMap(QString::fromUtf8(readFile(devicePath()))).value(kCardCam), 1000);
        manager = rebuild();
        QVERIFY(manager->getDeviceIdList(1000).contains(kCardCam));
        QVERIFY(manager->getDeviceIdList(porch.id).isEmpty());
        QCOMPARE(GroupManager::getInstance()->getGroupInfo(porch.id).name, QStringLiteral("Back Porch"));
    }

    // A save killed before its rename leaves its temporary file beside the
    // document ("<document>.XXXXXX", six letters, as the toolkit names it);
    // the start's sweep removes such files from every account's folder, and
    // nothing else.
    void theSweepRemovesWhatKilledSavesLeft()
    {
        const QString folder = QFileInfo(groupPath()).path();
        const QString other = ConfigManager::getInstance()->getDataPath() + "/data/u99999999";
        QVERIFY(QDir().mkpath(other));
        const QStringList leftovers {groupPath() + ".kQzWmA", devicePath() + ".Rtbxye", other + "/device.data.ZqHxYc"};
        const QStringList kept {groupPath(), groupPath() + ".corrupt", groupPath() + ".Ab3dEfG", folder + "/notes.txt",
                                other + "/device.data"};
        for (const QString& path : leftovers + kept)
            writeFile(path, "{}");
        auto cleanUp = qScopeGuard([&] {
            for (const QString& path : kept)
                QFile::remove(path);
        });

        QCOMPARE(AccountDataFile::removeLeftovers(ConfigManager::getInstance()->getDataPath()), leftovers.size());
        for (const QString& path : leftovers)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        for (const QString& path : kept)
            QVERIFY2(QFile::exists(path), qPrintable(path));
    }

    // A move into a group is saved a second later; a table that goes before
    // that (sign-out, exit) saves it on its way.
    void aMoveIsSavedWhenTheTableGoesBeforeItsSave()
    {
        DeviceManager* manager = rebuild();
        GroupInfo yard(-1, "Yard");
        QVERIFY(GroupManager::getInstance()->addGroup(yard));
        QVERIFY(manager->switchGroup(QString(kSimCam), yard.id));
        manager = rebuild();
        QCOMPARE(manager->getDeviceIdList(yard.id), QStringList {kSimCam});
    }

    void groupsRoundTripThroughTheFile()
    {
        DeviceManager* manager = rebuild();
        GroupManager* groups = GroupManager::getInstance();
        QVERIFY(!QFile::exists(groupPath()));
        QCOMPARE(groups->getGroupList(), QList<GroupInfo> {GroupInfo(1000, "Default Grouping")});

        GroupInfo yard(-1, "Yard");
        QVERIFY(groups->addGroup(yard));
        QCOMPARE(yard.id, 1001);
        GroupInfo same(-1, "Yard");
        QVERIFY(!groups->addGroup(same));
        GroupInfo taken(1001, "Other");
        QVERIFY(!groups->addGroup(taken));
        GroupInfo defaultName(-1, "Default Grouping");
        QVERIFY(!groups->addGroup(defaultName));
        QVERIFY(groups->modifyGroupInfo(GroupInfo(1001, "Front Yard")));
        QVERIFY(!groups->modifyGroupInfo(GroupInfo(1400, "Nowhere")));
        QCOMPARE(JsonUtils::jsonToGroupList(QString::fromUtf8(readFile(groupPath()))),
                 (QList<GroupInfo> {GroupInfo(1000, "Default Grouping"), GroupInfo(1001, "Front Yard")}));

        manager->switchGroup(QStringList {kCardCam, kSimCam}, 1001);
        QSignalSpy switched(manager, &DeviceManager::sendSwitchedGroup);
        QSignalSpy deleted(groups, &GroupManager::sendDeleteGroup);
        QVERIFY(!groups->deleteGroup(1000));
        QVERIFY(groups->deleteGroup(1001));
        QCOMPARE(switched.count(), 2);
        QCOMPARE(switched.at(0).at(1).toInt(), 1000);
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(manager->getDeviceNumOfGroup(1000), kCameras.size());

        // Up to 20 groups, the default group included; the next id follows
        // the largest (1001 is free again).
        for (int i = 0; i < 19; ++i) {
            GroupInfo group(-1, QStringLiteral("Group %1").arg(i));
            QVERIFY(groups->addGroup(group));
            QCOMPARE(group.id, 1001 + i);
        }
        QVERIFY(groups->isMaxGroupNum());
        GroupInfo twentyFirst(-1, "One too many");
        QVERIFY(!groups->addGroup(twentyFirst));
        GroupManager::clear();
        QCOMPARE(GroupManager::getInstance()->getGroupList().size(), 20);
        QCOMPARE(GroupManager::getInstance()->getGroupList().last().id, 1019);
    }

    void groupFileWithoutTheDefaultGroup()
    {
        writeFile(groupPath(),
                  JsonUtils::getGroupInfoJson({GroupInfo(1003, "Yard"), GroupInfo(1001, "Shed")}).toUtf8());
        writeFile(devicePath(), JsonUtils::getDeviceIdJson({{kCardCam, 1003}}).toUtf8());
        DeviceManager* manager = rebuild();
        const QList<GroupInfo> list = GroupManager::getInstance()->getGroupList();
        QCOMPARE(list.first(), GroupInfo(1000, "Default Grouping"));
        QCOMPARE(list.size(), 3);
        QCOMPARE(manager->getDeviceIdList(1003), QStringList {kCardCam});
        QCOMPARE(manager->getDeviceNumOfGroup(1000), kCameras.size() - 1);
        GroupInfo next(-1, "Next");
        QVERIFY(GroupManager::getInstance()->addGroup(next));
        QCOMPARE(next.id, 1004);
    }

    void unreadableFilesAreSetAside_data()
    {
        QTest::addColumn<bool>("groupFile");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = JsonUtils::getDeviceIdJson({{kCardCam, 1000}, {kBatteryCam, 1000}, {kSpareCam, 1000}})
                                    .toUtf8();
        QByteArray noise(512, '\0');
        for (char& c : noise)
            c = static_cast<char>(QRandomGenerator::global()->bounded(256));
        QTest::newRow("device.data cut in half") << false << good.left(good.size() / 2);
        QTest::newRow("device.data of random bytes") << false << noise;
        QTest::newRow("device.data of another shape") << false << QByteArray("[1, 2, 3]");
        const QByteArray groups = JsonUtils::getGroupInfoJson({GroupInfo(1000, "x"), GroupInfo(1001, "Yard")}).toUtf8();
        QTest::newRow("group.data cut in half") << true << groups.left(groups.size() / 2);
        QTest::newRow("group.data of random bytes") << true << noise;
    }
    void unreadableFilesAreSetAside()
    {
        QFETCH(bool, groupFile);
        QFETCH(QByteArray, bytes);
        const QString path = groupFile ? groupPath() : devicePath();
        writeFile(path, bytes);
        DeviceManager* manager = rebuild();
        QCOMPARE(sortedIds(manager->getDeviceInfoList()), kCameras);
        QCOMPARE(manager->getDeviceNumOfGroup(1000), kCameras.size());
        QCOMPARE(GroupManager::getInstance()->getGroupList(), QList<GroupInfo> {GroupInfo(1000, "Default Grouping")});
        QCOMPARE(readFile(path + ".corrupt"), bytes);
        // A copy of the user's data is the user's alone.
        QCOMPARE(TestHome::mode(path + ".corrupt"), 0600);

        // The next save replaces the file with a sound one.
        if (groupFile) {
            GroupInfo yard(-1, "Yard");
            QVERIFY(GroupManager::getInstance()->addGroup(yard));
            QCOMPARE(JsonUtils::jsonToGroupList(QString::fromUtf8(readFile(path))).size(), 2);
        } else {
            manager->saveData();
            QCOMPARE(JsonUtils::jsonToDeviceIdMap(QString::fromUtf8(readFile(path))).size(), kCameras.size());
        }
        QCOMPARE(readFile(path + ".corrupt"), bytes);
    }

    void renameAndSnapshot()
    {
        DeviceManager* manager = rebuild();
        QSignalSpy data(manager, &DeviceManager::sendDeviceDataChange);
        QVERIFY(manager->modifyDeviceName(kSpareCam, QStringLiteral("Porch")));
        QTRY_COMPARE(manager->getDeviceName(kSpareCam), QStringLiteral("Porch"));
        QVERIFY(data.contains(QList<QVariant> {QString(kSpareCam)}));

        QSignalSpy pixmaps(manager, &DeviceManager::sendDevicePixmapChange);
        QVERIFY(manager->requestAliveImage(kSpareCam));
        QVERIFY(pixmaps.wait(5000));
        const QPixmap first = manager->getAliveImage(kSpareCam);
        QVERIFY(!first.isNull());

        // A failed answer, and one whose bytes are no picture, still report
        // and keep the picture.
        simcloud_media_set_device_state(kSpareCam, SimcloudMediaState::Offline);
        QVERIFY(manager->requestAliveImage(kSpareCam));
        QVERIFY(pixmaps.wait(5000));
        simcloud_media_clear_device_state(kSpareCam);
        QCOMPARE(manager->getAliveImage(kSpareCam).cacheKey(), first.cacheKey());

        simcloud_drop_next("ZJ_GetLiveStreamImage");
        QVERIFY(manager->requestAliveImage(kSpareCam));
        const unsigned requestId = std::stoul(simcloud_requests("ZJ_GetLiveStreamImage").back().args.at(0));
        unsigned char garbage[64];
        std::fill(std::begin(garbage), std::end(garbage), 0x5a);
        simcloud_callbacks().aliveJpgRsp(requestId, garbage, sizeof(garbage), 0);
        QVERIFY(pixmaps.wait(5000));
        QCOMPARE(pixmaps.count(), 3);
        QCOMPARE(manager->getAliveImage(kSpareCam).cacheKey(), first.cacheKey());
        simcloud_reset();
    }

    void addByDeviceCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("failingFunction");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such device") << "CTDM99999999" << QString() << -1 << "CTDM99999999"
                                        << QStringLiteral("未找到设备对应的设备");
        QTest::newRow("look-up refused") << kFreeCode << "ZJ_GetDeviceIdByCTEI" << -1 << kFreeCode
                                         << QStringLiteral("未找到设备对应的设备");
        QTest::newRow("already the user's")
            << kOwnCode << QString() << -2 << kBatteryCam << QStringLiteral("该设备已在列表中");
        QTest::newRow("bound to another account")
            << kSharedCode << QString() << -2 << kSharedCam << "The device has been bound by account (Other Owner)";
        QTest::newRow("bound, owner's card unreadable")
            << kSharedCode << "ZJ_GetUserVCardInfoFromServer" << -2 << kSharedCam
            << "The device has been bound by account (u20000002)";
        QTest::newRow("free") << kFreeCode << QString() << 0 << kFreeCam << QString();
    }
    void addByDeviceCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, failingFunction);
        if (!failingFunction.isEmpty())
            simcloud_fail_next(failingFunction.toStdString(), -5);
        QSignalSpy answered(SdkManager::getInstance(), &SdkManager::sendDeviceLicenseAddResult);
        SdkManager::getInstance()->addDeviceByLicense(code);
        QVERIFY(answered.wait(5000));
        QVERIFY(ModelSession::drain());
        QCOMPARE(answered.count(), 1);
        QTEST(answered.first().at(0).toInt(), "result");
        QTEST(answered.first().at(1).toString(), "deviceId");
        QTEST(answered.first().at(2).toString(), "message");
        simcloud_reset();
        QFETCH(int, result);
        if (result == 0) {
            QVERIFY(simcloud_visible_devices(kOwnerId).size() == 8u);
            QVERIFY(start());
        }
    }

    // A flow of two steps crosses to the GUI thread before it sends its
    // second request: while the GUI thread runs no event loop, the library
    // hears only the first step, however long simcloud has had to answer it.
    void secondStepsLeaveFromTheGuiThread_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("secondStep");
        QTest::newRow("add with a name") << "add"
                                         << "ZJ_SetPeerDevName";
        QTest::newRow("device code, free") << kFreeCode << "ZJ_CreateNewGroup";
        QTest::newRow("device code, bound to another") << kSharedCode << "ZJ_GetUserVCardInfoFromServer";
        QTest::newRow("account look-up") << "other@wardeye.test"
                                         << "ZJ_GetUserVCardInfoFromServer";
    }
    void secondStepsLeaveFromTheGuiThread()
    {
        QFETCH(QString, flow);
        QFETCH(QString, secondStep);
        SdkManager* sdk = SdkManager::getInstance();
        QSignalSpy added(sdk, &SdkManager::sendDeviceAddResult);
        QSignalSpy byCode(sdk, &SdkManager::sendDeviceLicenseAddResult);
        QSignalSpy found(sdk, &SdkManager::sendFindUserInfo);
        simcloud_reset();
        if (flow == "add")
            sdk->addDevice(kFreeCam, QStringLiteral("Free"));
        else if (flow.contains('@'))
            sdk->getUserInfo(flow);
        else
            sdk->addDeviceByLicense(flow);
        QVERIFY(simcloud_wait_idle(10000));
        QVERIFY(simcloud_requests(secondStep.toStdString()).empty());

        QTRY_COMPARE_WITH_TIMEOUT(added.count() + byCode.count() + found.count(), 1, 10000);
        QCOMPARE(simcloud_requests(secondStep.toStdString()).size(), size_t(1));
        if (flow == "add") {
            QCOMPARE(added.first(), (QList<QVariant> {0, QString(kFreeCam)}));
        } else if (flow.contains('@')) {
            QCOMPARE(found.first(), (QList<QVariant> {QStringLiteral("Other Owner"), QStringLiteral("u20000002")}));
        } else {
            QCOMPARE(byCode.first().at(0).toInt(), flow == kFreeCode ? 0 : -2);
        }
        QVERIFY(ModelSession::drain());
        simcloud_reset();
        if (simcloud_visible_devices(kOwnerId).size() == 8u)
            QVERIFY(start());
    }

    void refusedRequestsAnswerMinusOne()
    {
        SdkManager* sdk = SdkManager::getInstance();
        QSignalSpy added(sdk, &SdkManager::sendDeviceAddResult);
        QSignalSpy removed(sdk, &SdkManager::sendDeviceRemoveResult);
        simcloud_fail_next("ZJ_CreateNewGroup", -5);
        sdk->addDevice(kFreeCam, QStringLiteral("Free"));
        simcloud_fail_next("ZJ_RemoveDevice", -5);
        sdk->removeDevice(kSpareCam);
        QTRY_COMPARE(added.count(), 1);
        QTRY_COMPARE(removed.count(), 1);
        QCOMPARE(added.first(), (QList<QVariant> {-1, QString(kFreeCam)}));
        QCOMPARE(removed.first(), (QList<QVariant> {-1, QString(kSpareCam)}));
        simcloud_reset();
    }

    void capabilityQueries()
    {
        SdkManager* sdk = SdkManager::getInstance();
        QVERIFY(sdk->isCameraDevice(kSpareCam));
        QVERIFY(!sdk->isCameraDevice(kHub));
        QVERIFY(!sdk->isCameraDevice("nobody"));
        QVERIFY(!sdk->hasPtzAbility("nobody"));
        QVERIFY(!sdk->isHasLamp("nobody"));
        QVERIFY(!sdk->isHasIrLed("nobody"));
        QVERIFY(!sdk->isCanPopUpPlay("nobody"));
        QCOMPARE(sdk->getDeviceName(kSpareCam), QStringLiteral("Spare Cam"));
        QCOMPARE(sdk->getDeviceName("nobody"), QString());
        QCOMPARE(sdk->getEventTypeName("nobody", win::DeviceEventFaceRecognition), QString());
        QVERIFY(!sdk->getEventTypeName(kSpareCam, win::DeviceEventMotion).isEmpty());
        const QMap<QString, DeviceMainInfo*> all = sdk->getUserDeviceAll();
        QCOMPARE(all.size(), kCameras.size() + 1);
        QVERIFY(all.value(kSpareCam)->isOwner);
        QVERIFY(!all.value(kSharedCam)->isOwner);
        QCOMPARE(all.value(kSpareCam)->groupId, 0);
        qDeleteAll(all);
    }

    void simPlanReminder_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<bool>("reminder");
        QTest::addColumn<bool>("traffic");
        QTest::newRow("unlimited, nothing left") << -1 << 0 << false << true;
        QTest::newRow("small plan") << 1048575 << 1048575 << true << true;
        QTest::newRow("little left") << 1048576 << 3145727 << true << true;
        QTest::newRow("3.15 % left") << 104857600 << 3303014 << false << true;
        QTest::newRow("2.5 % left") << 125829120 << 3145728 << true << true;
        QTest::newRow("used up") << 104857600 << 0 << true << false;
    }
    void simPlanReminder()
    {
        QFETCH(int, total);
        QFETCH(int, remaining);
        QVERIFY(start(total, remaining));
        DeviceInfo* device = rebuild()->getDeviceInfo(kSimCam);
        // Off 4G there is no reminder, whatever the plan.
        QVERIFY(!device->is4GReminder());
        device->initData();
        QTRY_VERIFY(device->is4GNet());
        QTRY_VERIFY(device->isPlat4GCard());
        QVERIFY(ModelSession::drain());
        QTEST(device->is4GReminder(), "reminder");
        QTEST(device->has4GTraffic(), "traffic");
    }

    // Answers still on their way when the table goes (a logout) change
    // nothing and reach no freed object.
    void answersAfterClearDoNothing()
    {
        for (int round = 0; round < 5; ++round) {
            DeviceManager* manager = rebuild();
            for (const char* function : {"ZJ_GetUserVCardInfoFromServer", "ZJ_GetPeerTfCardInf",
                                         "ZJ_GetLiveStreamImage", "ZJ_UsrGetDevPackages"})
                simcloud_delay_next(function, 20 + round * 10, 20);
            for (const QString& id : kCameras) {
                manager->requestAliveImage(id);
                manager->modifyDeviceName(id, QStringLiteral("Renamed %1").arg(round));
                manager->getDeviceInfo(id)->initData();
            }
            QVERIFY(simcloud_set_device_online(kCardCam));
            QVERIFY(simcloud_set_device_offline(kCardCam));
            // Varies where the clear lands among the answers; checks nothing.
            QTest::qWait(round * 10);
            DeviceManager::clear();
            GroupManager::clear();
            QVERIFY(ModelSession::drain());
        }
        simcloud_reset();
    }

private:
    std::unique_ptr<ModelSession> m_session;
};

QTEST_MAIN(tst_DeviceManager)
#include "tst_devicemanager.moc"
