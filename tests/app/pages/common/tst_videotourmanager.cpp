// The video tour over a live grid of demo cameras: the hand-out order, null
// and deleted cards, resuming, ending with the last card, and devices that
// leave the account mid-tour.
#include "../live/LiveTestSupport.h"

#include "VideoTourManager.h"

#include <QPointer>
#include <QSignalSpy>

class TestVideoTourManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void ticksHandOutDevicesInCyclicOrder_data();
    void ticksHandOutDevicesInCyclicOrder();
    void restartContinuesAtCursor();
    void touringDevicesCannotBeOpenedByHand();
    void closingLastTourCardStopsTour();
    void neverReachesDeletedCard();
    void neverHandsOneDeviceToTwoCards();
    void deviceRemovedFromAccountIsSkipped();

private:
    // The devices each card of the tour shows, null entries left out.
    QStringList shown(const QList<int>& indexes) const;
    // The tour's device at a position of its cyclic order.
    QString cam(int position) const { return m_cams.at(position % m_cams.size()); }

    std::unique_ptr<ModelSession> m_session;
    std::unique_ptr<ReviewPlayView> m_grid;
    VideoTourManager* m_tours = nullptr;
    QStringList m_cams;
};

void TestVideoTourManager::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginDemo());
    m_tours = VideoTourManager::getInstance();
    // Ticks come from the test alone.
    m_tours->setTourInterval(3600);
    m_cams = Demo::onlineCameras().mid(0, 5);
}

void TestVideoTourManager::cleanupTestCase()
{
    m_session.reset();
}

void TestVideoTourManager::init()
{
    m_grid = makeGrid(SplitScreen_4, QSize(400, 300));
}

void TestVideoTourManager::cleanup()
{
    m_tours->stopTour();
    m_grid.reset();
    m_tours->setPlayDeviceList({});
    m_tours->setPlayCardList(QList<int>());
    QVERIFY(!m_tours->getTourState());
}

QStringList TestVideoTourManager::shown(const QList<int>& indexes) const
{
    QStringList ids;
    for (int index : indexes)
        ids.append(m_grid->findCard(index)->getDeviceId());
    return ids;
}

void TestVideoTourManager::ticksHandOutDevicesInCyclicOrder_data()
{
    QTest::addColumn<QList<int>>("cardIndexes");
    QTest::addColumn<QList<int>>("liveIndexes");
    QTest::newRow("two cards") << QList<int> {0, 1} << QList<int> {0, 1};
    // 12 is no card of a 4-pane grid: it neither receives nor consumes.
    QTest::newRow("with a null entry") << QList<int> {0, 12, 1} << QList<int> {0, 1};
}

void TestVideoTourManager::ticksHandOutDevicesInCyclicOrder()
{
    QFETCH(QList<int>, cardIndexes);
    QFETCH(QList<int>, liveIndexes);
    QSignalSpy tourStates(ReviewPlayerManager::getInstance(), &ReviewPlayerManager::sendDeviceTourState);
    m_tours->setPlayCardList(cardIndexes);
    QCOMPARE(m_tours->getPlayCardList(), liveIndexes);
    m_tours->setPlayDeviceList(m_cams);
    m_tours->startTour();
    QVERIFY(m_tours->getTourState());
    QCOMPARE(tourStates.count(), 5);

    // The tour's cursor outlives a tour, so the order is checked from the
    // device the first card received: d0 d1, d2 d3, d4 d0, d1 d2.
    const int first = m_cams.indexOf(m_grid->findCard(0)->getDeviceId());
    QVERIFY(first >= 0);
    for (int tick = 0; tick < 4; ++tick) {
        if (tick > 0)
            m_tours->onTourTimeout();
        QCOMPARE(shown(liveIndexes), (QStringList {cam(first + 2 * tick), cam(first + 2 * tick + 1)}));
        for (int index : liveIndexes)
            QVERIFY(m_grid->findCard(index)->isTourPlaying());
    }
    QVERIFY(!m_grid->findCard(2)->hasDevice());
}

void TestVideoTourManager::restartContinuesAtCursor()
{
    m_tours->setPlayCardList(QList<int> {0, 1, 2});
    m_tours->setPlayDeviceList(m_cams);
    m_tours->startTour();
    const int first = m_cams.indexOf(m_grid->findCard(0)->getDeviceId());
    QVERIFY(first >= 0);
    QCOMPARE(shown({0, 1, 2}), (QStringList {cam(first), cam(first + 1), cam(first + 2)}));
    m_tours->stopTour();
    for (int index : {0, 1, 2})
        QCOMPARE(m_grid->findCard(index)->getPlayType(), ReviewPlayCardWidget::Normal);

    m_tours->startTour();
    QCOMPARE(shown({0, 1, 2}), (QStringList {cam(first + 3), cam(first + 4), cam(first + 5)}));
    m_tours->stopTour();

    // A shorter list: a cursor past its end wraps to its first device.
    const int cursor = (first + 5) % 5 + 1;
    const QStringList pair = {m_cams[3], m_cams[4]};
    m_tours->setPlayDeviceList(pair);
    m_tours->setPlayCardList(QList<int> {0, 1});
    m_tours->startTour();
    const int next = cursor >= 2 ? 0 : cursor;
    QCOMPARE(shown({0, 1}), (QStringList {pair.at(next), pair.at(1 - next)}));
}

void TestVideoTourManager::touringDevicesCannotBeOpenedByHand()
{
    DeviceManager* model = DeviceManager::getInstance();
    const QString waiting = m_cams.at(4);
    QVERIFY(model->isCanPlay(waiting));
    // A card that shows a tour device before the tour lets it go.
    ReviewPlayCardWidget* byHand = m_grid->findCard(3);
    QVERIFY(byHand->setPlayDevice(m_cams.at(1)));

    m_tours->setPlayCardList(QList<int> {0});
    m_tours->setPlayDeviceList(m_cams);
    QVERIFY(!m_tours->isTouring(waiting));
    m_tours->startTour();
    QVERIFY(!byHand->hasDevice());
    QVERIFY(m_tours->isTouring(waiting));
    QVERIFY(!model->isCanPlay(waiting));
    QVERIFY(!m_tours->isTouring(Demo::onlineCameras().at(6)));

    m_tours->stopTour();
    QVERIFY(!m_tours->isTouring(waiting));
    QVERIFY(model->isCanPlay(waiting));
}

void TestVideoTourManager::closingLastTourCardStopsTour()
{
    m_tours->setPlayCardList(QList<int> {0, 1});
    m_tours->setPlayDeviceList(m_cams);
    m_tours->startTour();
    QSignalSpy tourStates(ReviewPlayerManager::getInstance(), &ReviewPlayerManager::sendDeviceTourState);

    m_grid->findCard(0)->onCloseBtnClicked();
    QVERIFY(m_tours->getTourState());
    QVERIFY(!m_grid->findCard(0)->hasDevice());
    QCOMPARE(m_tours->getPlayCardList(), QList<int> {1});
    // The closed card is out of the tour: a tick passes it by.
    m_tours->onTourTimeout();
    QVERIFY(!m_grid->findCard(0)->hasDevice());
    QVERIFY(m_grid->findCard(1)->isTourPlaying());

    m_grid->findCard(1)->onCloseBtnClicked();
    QVERIFY(!m_tours->getTourState());
    QCOMPARE(tourStates.count(), 5);
    for (const QList<QVariant>& state : tourStates)
        QVERIFY(!state.at(1).toBool());
}

void TestVideoTourManager::neverReachesDeletedCard()
{
    m_tours->setPlayCardList(QList<int> {0, 2});
    m_tours->setPlayDeviceList(m_cams);
    m_tours->startTour();
    QPointer<ReviewPlayCardWidget> first = m_grid->findCard(0);
    QPointer<ReviewPlayCardWidget> third = m_grid->findCard(2);

    // One pane from card 2 on: card 0 dies while touring.
    m_grid->onSplitModeChange(SplitScreen_1, 2);
    QVERIFY(first.isNull());
    QVERIFY(third);
    QVERIFY(m_tours->getTourState());
    QCOMPARE(m_tours->getPlayCardList(), QList<int> {0});
    m_tours->onTourTimeout();
    QVERIFY(third->isTourPlaying());

    // Stopped first, then the last card goes with a layout change: the next
    // tour has no card to reach.
    m_tours->stopTour();
    m_grid->onSplitModeChange(SplitScreen_4, -1);
    m_grid->onSplitModeChange(SplitScreen_1, 1);
    QVERIFY(third.isNull());
    QCOMPARE(m_tours->getPlayCardList(), QList<int>());
    m_tours->startTour();
    m_tours->onTourTimeout();
    m_tours->stopTour();
    QVERIFY(!m_grid->findCard(0)->hasDevice());
}

void TestVideoTourManager::neverHandsOneDeviceToTwoCards()
{
    // More cards than devices.
    m_tours->setPlayCardList(QList<int> {0, 1, 2});
    m_tours->setPlayDeviceList({m_cams[0], m_cams[1]});
    m_tours->startTour();
    for (int tick = 0; tick < 3; ++tick) {
        QStringList ids = shown({0, 1, 2});
        ids.removeAll(QString());
        QCOMPARE(ids.size(), 2);
        QCOMPARE(ids.toSet().size(), 2);
        m_tours->onTourTimeout();
    }
}

void TestVideoTourManager::deviceRemovedFromAccountIsSkipped()
{
    DeviceManager* model = DeviceManager::getInstance();
    m_tours->setPlayCardList(QList<int> {0, 1});
    m_tours->setPlayDeviceList(m_cams);
    m_tours->startTour();
    const int first = m_cams.indexOf(m_grid->findCard(0)->getDeviceId());
    QVERIFY(first >= 0);
    const QString removed = cam(first + 2);

    QVERIFY(model->deleteDevice(removed));
    QTRY_VERIFY_WITH_TIMEOUT((model->updateDevice(), !model->exist(removed)), 10000);
    m_tours->onTourTimeout();
    QCOMPARE(shown({0, 1}), (QStringList {cam(first + 3), cam(first + 4)}));
    m_tours->onTourTimeout();
    QCOMPARE(shown({0, 1}), (QStringList {cam(first), cam(first + 1)}));
    QCOMPARE(livePlayer(removed), nullptr);
}

QTEST_MAIN(TestVideoTourManager)
#include "tst_videotourmanager.moc"
