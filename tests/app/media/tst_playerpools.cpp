// The player pools: one controller per device, handed out until removed.
#include "../model/ModelSession.h"
#include "MediaTestSupport.h"
#include "ReviewPlayerManager.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestPlayerPools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void livePoolHandsOutOneControllerPerDevice();

private:
    std::unique_ptr<ModelSession> m_session;
    QString m_camera;
};

void TestPlayerPools::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginDemo());
    m_camera = pickDemoCamera();
    QVERIFY(!m_camera.isEmpty());
}

void TestPlayerPools::cleanupTestCase()
{
    m_session.reset();
}

void TestPlayerPools::livePoolHandsOutOneControllerPerDevice()
{
    ReviewPlayerManager* pool = ReviewPlayerManager::getInstance();
    QCOMPARE(pool->getPlayer(m_camera), nullptr);

    QPointer<PlayController> player = pool->getPlayPlayer(m_camera);
    QVERIFY(player);
    QCOMPARE(player->getPlayType(), win::PlayStreamLive);
    QCOMPARE(pool->getPlayPlayer(m_camera), player.data());
    QCOMPARE(pool->getPlayer(m_camera), player.data());

    pool->removePlay("not-held");
    QCOMPARE(pool->getPlayer(m_camera), player.data());

    QSignalSpy states(player.data(), &PlayController::sendPlayStateChange);
    QVERIFY(player->startPlay(true));
    QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty(), 10000);
    pool->removePlay(m_camera);
    QVERIFY(player.isNull());
    QCOMPARE(pool->getPlayer(m_camera), nullptr);

    QSignalSpy added(pool, &ReviewPlayerManager::sendAddedPlayDevice);
    pool->addPlayDevice(m_camera);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).toString(), m_camera);
}

QTEST_MAIN(TestPlayerPools)
#include "tst_playerpools.moc"
