// The live grid: layouts, selection, drops and swaps, and the requests it
// answers, with cards playing demo cameras on simcloud.
#include "LiveTestSupport.h"

#include "PlayMask.h"
#include "VideoTourManager.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>

class TestReviewPlayView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void layoutPlacesCardsByMode_data();
    void layoutPlacesCardsByMode();
    void fewerPanesKeepCardsFromIndex();
    void morePanesAddEmptyCardsBehind();
    void cardListAnswersByIndex();
    void cardsAskForLayouts();
    void streamFollowsPaneCount_data();
    void streamFollowsPaneCount();
    void swapWithLargeCardSwitchesStreams();
    void deviceDropPlaysAndSelectsNextEmptyCard();
    void dropsRefusedOnZoomAndTour_data();
    void dropsRefusedOnZoomAndTour();
    void openRequestUsesSelectedOrNextEmptyCard();
    void deviceEventsReachTheCardThatShowsIt();
    void sleepingBatteryCameraWakesAndPlays();
    void destroyedWhileStreamsOpen();
    // Last: the account loses a camera for the rest of the run.
    void aDeviceThatLeavesTheAccountLeavesItsPaneSayingWhy();

private:
    std::unique_ptr<ModelSession> m_session;
};

void TestReviewPlayView::initTestCase()
{
    qRegisterMetaType<ReviewPlayCardWidget*>();
    // The grid's tests look at no picture's moment: the cameras' pictures are
    // coded once into loops, so that coding them takes no processor from the
    // cards.
    simcloud_media_set_looped_live_pictures(true);
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginDemo());
    for (const QString& id : Demo::onlineCameras())
        QVERIFY2(DeviceManager::getInstance()->exist(id), qPrintable(id));
}

void TestReviewPlayView::cleanupTestCase()
{
    m_session.reset();
}

void TestReviewPlayView::layoutPlacesCardsByMode_data()
{
    QTest::addColumn<int>("mode");
    // Row, column, row span, column span of each card in "index" order.
    QTest::addColumn<QList<QList<int>>>("cells");
    auto square = [](int side) {
        QList<QList<int>> cells;
        for (int i = 0; i < side * side; ++i)
            cells.append({i / side, i % side, 1, 1});
        return cells;
    };
    QTest::newRow("1") << 1 << square(1);
    QTest::newRow("4") << 4 << square(2);
    QTest::newRow("8") << 8 << QList<QList<int>> {{0, 0, 3, 3}, {0, 3, 1, 1}, {1, 3, 1, 1}, {2, 3, 1, 1},
                                                  {3, 3, 1, 1}, {3, 2, 1, 1}, {3, 1, 1, 1}, {3, 0, 1, 1}};
    QTest::newRow("9") << 9 << square(3);
    QTest::newRow("16") << 16 << square(4);
    QTest::newRow("25") << 25 << square(5);
}

void TestReviewPlayView::layoutPlacesCardsByMode()
{
    QFETCH(int, mode);
    QFETCH(QList<QList<int>>, cells);
    // Start elsewhere, so that the grid has stretches to undo.
    auto grid = makeGrid(mode == 25 ? SplitScreen_1 : SplitScreen_25);
    QSignalSpy modes(grid.get(), &ReviewPlayView::sendSetSplitMode);
    grid->onSplitModeChange(static_cast<SplitScreenMode>(mode), -1);
    QCOMPARE(modes.count(), 1);
    QCOMPARE(modes.at(0).at(0).toInt(), mode);

    const QList<ReviewPlayCardWidget*> cards = grid->getCardList();
    QCOMPARE(cards.size(), mode);
    auto* layout = qobject_cast<QGridLayout*>(grid->layout());
    for (int i = 0; i < mode; ++i) {
        QCOMPARE(cards.at(i)->property("index").toInt(), i);
        QCOMPARE(cards.at(i)->property("splitNum").toInt(), mode);
        int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
        layout->getItemPosition(layout->indexOf(cards.at(i)), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE((QList<int> {row, column, rowSpan, columnSpan}), cells.at(i));
    }
    QCOMPARE(grid->getSelectedCard(), cards.first());

    // The panes share the area evenly (1 px spacing).
    const int side = mode == 8 ? 4 : qRound(std::sqrt(double(mode)));
    const QSize unit((grid->width() - (side - 1)) / side, (grid->height() - (side - 1)) / side);
    auto near = [](QSize a, QSize b, int slack) {
        return qAbs(a.width() - b.width()) <= slack && qAbs(a.height() - b.height()) <= slack;
    };
    QTRY_VERIFY(near(cards.last()->size(), unit, 1));
    if (mode == 8)
        QVERIFY(near(cards.first()->size(), unit * 3 + QSize(2, 2), 2));

    // The same mode again only repeats the announcement.
    QSignalSpy selection(grid.get(), &ReviewPlayView::sendSelectCardChange);
    grid->onSplitModeChange(static_cast<SplitScreenMode>(mode), 0);
    QCOMPARE(modes.count(), 2);
    QCOMPARE(grid->getCardList(), cards);
    QCOMPARE(selection.count(), 0);
}

void TestReviewPlayView::fewerPanesKeepCardsFromIndex()
{
    auto grid = makeGrid(SplitScreen_16);
    const QList<ReviewPlayCardWidget*> before = grid->getCardList();
    QList<QPointer<ReviewPlayCardWidget>> guards;
    for (ReviewPlayCardWidget* card : before)
        guards.append(card);
    const QString kept = Demo::onlineCameras().at(0);
    const QString dropped = Demo::onlineCameras().at(1);
    QVERIFY(before.at(5)->setPlayDevice(kept));
    QVERIFY(before.at(0)->setPlayDevice(dropped));
    QCOMPARE(grid->getSelectedCard(), before.at(0));

    QSignalSpy selection(grid.get(), &ReviewPlayView::sendSelectCardChange);
    grid->onSplitModeChange(SplitScreen_1, 5);

    for (int i = 0; i < guards.size(); ++i)
        QCOMPARE(guards.at(i).isNull(), i != 5);
    QCOMPARE(grid->getCardList(), QList<ReviewPlayCardWidget*> {before.at(5)});
    ReviewPlayCardWidget* card = guards.at(5);
    QCOMPARE(card->property("index").toInt(), 0);
    QCOMPARE(card->property("splitNum").toInt(), 1);
    QCOMPARE(card->getDeviceId(), kept);
    QVERIFY(livePlayer(kept));
    // The other cards released their players and their devices.
    QCOMPARE(livePlayer(dropped), nullptr);
    QVERIFY(!DeviceManager::getInstance()->getDeviceMainInfo(dropped)->isPlaying);
    // The page hears that its selected card died, then of the new one.
    QCOMPARE(selection.count(), 2);
    QCOMPARE(selection.at(0).at(0).value<ReviewPlayCardWidget*>(), nullptr);
    QCOMPARE(selection.at(1).at(0).value<ReviewPlayCardWidget*>(), card);
    QVERIFY(card->isChecked());
}

void TestReviewPlayView::morePanesAddEmptyCardsBehind()
{
    auto grid = makeGrid(SplitScreen_4);
    const QList<ReviewPlayCardWidget*> before = grid->getCardList();
    QVERIFY(before.at(3)->setPlayDevice(Demo::onlineCameras().at(0)));
    before.at(2)->click();
    QSignalSpy selection(grid.get(), &ReviewPlayView::sendSelectCardChange);

    grid->onSplitModeChange(SplitScreen_9, -1);

    const QList<ReviewPlayCardWidget*> after = grid->getCardList();
    QCOMPARE(after.size(), 9);
    QCOMPARE(after.mid(0, 4), before);
    for (int i = 4; i < 9; ++i)
        QVERIFY(!after.at(i)->hasDevice());
    QCOMPARE(after.at(3)->getDeviceId(), Demo::onlineCameras().at(0));
    QCOMPARE(grid->getSelectedCard(), before.at(2));
    QCOMPARE(selection.count(), 0);
}

void TestReviewPlayView::cardListAnswersByIndex()
{
    auto grid = makeGrid(SplitScreen_4);
    // Through the tour manager's signal, as the tour asks: 12 is no pane.
    const QList<int> answer = emit VideoTourManager::getInstance()->sendGetPlayCardList({3, 12, 0});
    QCOMPARE(answer, (QList<int> {3, 0}));
}

void TestReviewPlayView::cardsAskForLayouts()
{
    auto grid = makeGrid(SplitScreen_4);
    QSignalSpy sidebar(grid.get(), &ReviewPlayView::sendSetSidebarVisible);
    QPointer<ReviewPlayCardWidget> empty = grid->findCard(1);
    QPointer<ReviewPlayCardWidget> playing = grid->findCard(2);
    QVERIFY(playing->setPlayDevice(Demo::onlineCameras().at(0)));
    QVERIFY(waitVideo(playing));

    // A double-click on an empty card changes nothing.
    QTest::mouseDClick(empty, Qt::LeftButton);
    // A card's layout request is queued: one would have arrived by now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCOMPARE(grid->getSplitMode(), SplitScreen_4);

    // On a playing card: it alone fills the grid, and the side bar goes.
    QTest::mouseDClick(playing, Qt::LeftButton);
    QTRY_COMPARE(grid->getSplitMode(), SplitScreen_1);
    QCOMPARE(grid->getCardList(), QList<ReviewPlayCardWidget*> {playing.data()});
    QCOMPARE(sidebar.count(), 1);
    QCOMPARE(sidebar.at(0).at(0).toBool(), false);

    // A card may ask for a layout without itself (its menu's split modes).
    grid->onSplitModeChange(SplitScreen_9, -1);
    QPointer<ReviewPlayCardWidget> last = grid->findCard(8);
    emit last->sendSetSplitMode(SplitScreen_4, -1);
    QTRY_COMPARE(grid->getSplitMode(), SplitScreen_4);
    QVERIFY(last.isNull());
    QCOMPARE(grid->findCard(0), playing.data());
}

void TestReviewPlayView::streamFollowsPaneCount_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("mainStream");
    QTest::newRow("1 pane") << 1 << 0 << true;
    QTest::newRow("4 panes") << 4 << 3 << true;
    QTest::newRow("8 panes, large") << 8 << 0 << true;
    QTest::newRow("8 panes, small") << 8 << 5 << false;
    QTest::newRow("9 panes") << 9 << 0 << false;
    QTest::newRow("16 panes") << 16 << 15 << false;
    QTest::newRow("25 panes") << 25 << 0 << false;
}

void TestReviewPlayView::streamFollowsPaneCount()
{
    QFETCH(int, mode);
    QFETCH(int, index);
    QFETCH(bool, mainStream);
    const QString camera = Demo::onlineCameras().at(0);
    auto grid = makeGrid(static_cast<SplitScreenMode>(mode));
    ReviewPlayCardWidget* card = grid->findCard(index);
    QVERIFY(card->setPlayDevice(camera));
    QVERIFY(waitVideo(card));
    QTRY_COMPARE_WITH_TIMEOUT(livePlayer(camera)->isMainStream(), mainStream, 10000);

    // Kept across a change of layout, the card's stream follows the new one.
    const SplitScreenMode other = mainStream ? SplitScreen_9 : SplitScreen_4;
    grid->onSplitModeChange(other, index);
    QTRY_COMPARE_WITH_TIMEOUT(livePlayer(camera)->isMainStream(), !mainStream, 10000);
}

void TestReviewPlayView::swapWithLargeCardSwitchesStreams()
{
    auto grid = makeGrid(SplitScreen_8);
    const QStringList cams = Demo::onlineCameras();
    QList<ReviewPlayCardWidget*> cards = grid->getCardList();
    QVERIFY(cards.at(0)->setPlayDevice(cams.at(0)));
    QVERIFY(cards.at(6)->setPlayDevice(cams.at(1)));
    QVERIFY(cards.at(2)->setPlayDevice(cams.at(2)));
    for (int i : {0, 6, 2})
        QVERIFY(waitVideo(cards.at(i)));
    QTRY_VERIFY_WITH_TIMEOUT(livePlayer(cams.at(0))->isMainStream() && !livePlayer(cams.at(1))->isMainStream()
                                 && !livePlayer(cams.at(2))->isMainStream(),
                             10000);

    // Card 6 dragged onto the large card: they trade places and streams.
    ReviewPlayCardWidget* large = cards.at(0);
    ReviewPlayCardWidget* small = cards.at(6);
    dropOn(grid.get(), large, "application/x-viewdata", cardPayload(6));
    QCOMPARE(small->property("index").toInt(), 0);
    QCOMPARE(large->property("index").toInt(), 6);
    QCOMPARE(grid->findCard(0), small);
    QTRY_VERIFY(small->width() > large->width() * 2);
    QTRY_VERIFY_WITH_TIMEOUT(livePlayer(cams.at(1))->isMainStream() && !livePlayer(cams.at(0))->isMainStream(), 10000);

    // Two small cards trade places without a stream change.
    QSignalSpy streams(livePlayer(cams.at(2)), &PlayController::sendStreamChange);
    ReviewPlayCardWidget* two = grid->findCard(2);
    ReviewPlayCardWidget* five = grid->findCard(5);
    dropOn(grid.get(), five, "application/x-viewdata", cardPayload(2));
    QCOMPARE(two->property("index").toInt(), 5);
    QCOMPARE(five->property("index").toInt(), 2);
    // Deliberately a pause: no stream change may come within it.
    QTest::qWait(100);
    QCOMPARE(streams.count(), 0);
    QVERIFY(!livePlayer(cams.at(2))->isMainStream());

    // An index the grid has not, or a card onto itself: nothing.
    const QList<ReviewPlayCardWidget*> order = grid->getCardList();
    dropOn(grid.get(), two, "application/x-viewdata", cardPayload(8));
    dropOn(grid.get(), two, "application/x-viewdata", cardPayload(5));
    QCOMPARE(grid->getCardList(), order);
}

void TestReviewPlayView::deviceDropPlaysAndSelectsNextEmptyCard()
{
    auto grid = makeGrid(SplitScreen_4);
    const QStringList cams = Demo::onlineCameras();
    QList<ReviewPlayCardWidget*> cards = grid->getCardList();
    QVERIFY(cards.at(2)->setPlayDevice(cams.at(0)));

    dropOn(grid.get(), cards.at(1), "application/x-itemdata", devicePayload(cams.at(1)));
    QCOMPARE(cards.at(1)->getDeviceId(), cams.at(1));
    // Card 2 is taken: the next empty card after 1 is 3.
    QCOMPARE(grid->getSelectedCard(), cards.at(3));

    // A device another card shows is refused, and so is an empty id.
    dropOn(grid.get(), cards.at(3), "application/x-itemdata", devicePayload(cams.at(0)));
    dropOn(grid.get(), cards.at(3), "application/x-itemdata", devicePayload(QString()));
    QVERIFY(!cards.at(3)->hasDevice());
    QCOMPARE(cards.at(2)->getDeviceId(), cams.at(0));
    QVERIFY(livePlayer(cams.at(0)));

    // With nothing empty after it, the selection stays on the last card.
    dropOn(grid.get(), cards.at(3), "application/x-itemdata", devicePayload(cams.at(2)));
    QCOMPARE(cards.at(3)->getDeviceId(), cams.at(2));
    QCOMPARE(grid->getSelectedCard(), cards.at(3));
}

void TestReviewPlayView::dropsRefusedOnZoomAndTour_data()
{
    QTest::addColumn<int>("playType");
    QTest::addColumn<bool>("cardDrop");
    QTest::newRow("zoom, device") << int(ReviewPlayCardWidget::Scale) << false;
    QTest::newRow("zoom, card") << int(ReviewPlayCardWidget::Scale) << true;
    QTest::newRow("tour, device") << int(ReviewPlayCardWidget::Tour) << false;
    QTest::newRow("tour, card") << int(ReviewPlayCardWidget::Tour) << true;
}

void TestReviewPlayView::dropsRefusedOnZoomAndTour()
{
    QFETCH(int, playType);
    QFETCH(bool, cardDrop);
    const QStringList cams = Demo::onlineCameras();
    auto grid = makeGrid(SplitScreen_4);
    const QList<ReviewPlayCardWidget*> cards = grid->getCardList();
    QVERIFY(cards.at(0)->setPlayDevice(cams.at(0)));
    QVERIFY(cards.at(1)->setPlayDevice(cams.at(1)));
    cards.at(0)->setPlayType(static_cast<ReviewPlayCardWidget::PlayType>(playType));
    QVERIFY(!cards.at(0)->isCanDrop());

    if (cardDrop)
        dropOn(grid.get(), cards.at(0), "application/x-viewdata", cardPayload(1));
    else
        dropOn(grid.get(), cards.at(0), "application/x-itemdata", devicePayload(cams.at(2)));

    QCOMPARE(grid->getCardList(), cards);
    QCOMPARE(cards.at(0)->getDeviceId(), cams.at(0));
    QCOMPARE(cards.at(0)->getPlayType(), static_cast<ReviewPlayCardWidget::PlayType>(playType));
    QCOMPARE(livePlayer(cams.at(2)), nullptr);
}

void TestReviewPlayView::openRequestUsesSelectedOrNextEmptyCard()
{
    const QStringList cams = Demo::onlineCameras();
    auto grid = makeGrid(SplitScreen_4);
    const QList<ReviewPlayCardWidget*> cards = grid->getCardList();
    ReviewPlayerManager* hub = ReviewPlayerManager::getInstance();
    QSignalSpy viewSelected(hub, &ReviewPlayerManager::sendDeviceViewSelected);

    // The device list's double-click, through the hub (queued).
    emit hub->sendAddPlayDevice(cams.at(0));
    QTRY_COMPARE(cards.at(0)->getDeviceId(), cams.at(0));
    QCOMPARE(grid->getSelectedCard(), cards.at(1));
    QCOMPARE(viewSelected.last().at(0).toString(), QString());

    cards.at(3)->click();
    QCOMPARE(viewSelected.last().at(0).toString(), QString());
    emit hub->sendAddPlayDevice(cams.at(1));
    QTRY_COMPARE(cards.at(3)->getDeviceId(), cams.at(1));
    QCOMPARE(grid->getSelectedCard(), cards.at(3));

    // A card showing a device replaces it; selecting it names the device.
    cards.at(0)->click();
    QCOMPARE(viewSelected.last().at(0).toString(), cams.at(0));
    emit hub->sendAddPlayDevice(cams.at(2));
    QTRY_COMPARE(cards.at(0)->getDeviceId(), cams.at(2));
    QCOMPARE(livePlayer(cams.at(0)), nullptr);
    QVERIFY(!DeviceManager::getInstance()->getDeviceMainInfo(cams.at(0))->isPlaying);
    QCOMPARE(grid->getSelectedCard(), cards.at(1));

    // Refused: a device shown elsewhere, and any device while the selected
    // card records.
    emit hub->sendAddPlayDevice(cams.at(1));
    // The hub's requests are queued to the grid.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QVERIFY(!cards.at(1)->hasDevice());
    cards.at(3)->click();
    // A real recording: a card is in the recording state only while its
    // player records.
    QVERIFY(waitVideo(cards.at(3), 30000));
    cards.at(3)->onToolBtnClicked(LiveTool::Record);
    QCOMPARE(cards.at(3)->getPlayType(), ReviewPlayCardWidget::LocalRecord);
    emit hub->sendAddPlayDevice(cams.at(4));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCOMPARE(cards.at(3)->getDeviceId(), cams.at(1));
    QCOMPARE(cards.at(3)->getPlayType(), ReviewPlayCardWidget::LocalRecord);
    QCOMPARE(livePlayer(cams.at(4)), nullptr);
    cards.at(3)->onStopRecord();

    // The device list's selection checks the card and announces it once, so
    // that the page binds its tool bar to the card the user sees selected;
    // the card already selected is not announced again.
    QSignalSpy selection(grid.get(), &ReviewPlayView::sendSelectCardChange);
    emit hub->sendDeviceItemSelected(cams.at(2));
    QTRY_VERIFY(cards.at(0)->isChecked());
    QCOMPARE(selection.count(), 1);
    QCOMPARE(selection.at(0).at(0).value<ReviewPlayCardWidget*>(), cards.at(0));
    emit hub->sendDeviceItemSelected(cams.at(2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCOMPARE(selection.count(), 1);
}

void TestReviewPlayView::deviceEventsReachTheCardThatShowsIt()
{
    const QString camera = Demo::onlineCameras().at(3);
    auto grid = makeGrid(SplitScreen_4);
    ReviewPlayCardWidget* card = grid->findCard(2);
    QVERIFY(card->setPlayDevice(camera));
    QVERIFY(waitVideo(card));

    QVERIFY(simcloud_set_device_offline(camera.toStdString()));
    QTRY_COMPARE_WITH_TIMEOUT(card->getMaskState(), PlayMask::DeviceOffline, 10000);
    QVERIFY(!showsVideo(card));
    QVERIFY(!DeviceManager::getInstance()->getAliveImage(camera).isNull());

    QVERIFY(simcloud_set_device_online(camera.toStdString()));
    QVERIFY(waitVideo(card));

    // Removed from the account: the card lets it go, and says why.
    emit DeviceManager::getInstance()->sendRemovedDevice(camera, 0);
    QVERIFY(!card->hasDevice());
    QCOMPARE(card->getMaskState(), PlayMask::DeviceLeft);
    QCOMPARE(livePlayer(camera), nullptr);
}

void TestReviewPlayView::sleepingBatteryCameraWakesAndPlays()
{
    auto grid = makeGrid(SplitScreen_4);
    ReviewPlayCardWidget* card = grid->findCard(1);
    QVERIFY(card->setPlayDevice(Demo::kBatteryCam));
    PlayMask* mask = card->getMask();
    QCOMPARE(mask->getMaskState(), PlayMask::DeviceSleeping);
    QCOMPARE(mask->text(), QStringLiteral("Device sleeping"));
    QVERIFY(mask->isButtonShown());
    QVERIFY(!livePlayer(Demo::kBatteryCam)->getPlayStatus());

    auto* wake = mask->findChild<QAbstractButton*>();
    QVERIFY(wake);
    wake->click();
    QCOMPARE(mask->text(), QStringLiteral("Device is waking up"));
    QVERIFY(!mask->isButtonShown());
    QVERIFY(waitVideo(card));
    QCOMPARE(simcloud_device_state(Demo::kBatteryCam).status, int(EN_ZJ_DEVICE_STATUS_AWAKE));
}

void TestReviewPlayView::destroyedWhileStreamsOpen()
{
    DeviceManager* model = DeviceManager::getInstance();
    QStringList ids;
    for (DeviceInfo* device : model->getDeviceInfoList())
        ids.append(device->getDeviceId());
    // 25 cards opening the account's cameras, gone again while the answers
    // and first pictures are on their way, at varying points. Not shown: the
    // views' drawing is not what is tried here.
    for (int delayMs : {0, 30, 100, 250, 500, 1000}) {
        auto grid = makeGrid(SplitScreen_25, QSize(1000, 625), false);
        const QList<ReviewPlayCardWidget*> cards = grid->getCardList();
        for (int i = 0; i < cards.size() && i < ids.size(); ++i)
            cards.at(i)->setPlayDevice(ids.at(i));
        // The point: the grid goes at varying moments of the opening.
        QTest::qWait(delayMs);
        grid.reset();
        for (const QString& id : ids) {
            QCOMPARE(livePlayer(id), nullptr);
            QVERIFY(!model->getDeviceMainInfo(id)->isPlaying);
        }
    }
    QVERIFY(ModelSession::drain());
}

// The owner stops sharing a camera the grid shows: its pane closes and says
// why; the other pane plays on.
void TestReviewPlayView::aDeviceThatLeavesTheAccountLeavesItsPaneSayingWhy()
{
    const QString shared = QStringLiteral("WDP0000027");
    const QString own = Demo::onlineCameras().at(0);
    QVERIFY(DeviceManager::getInstance()->exist(shared));
    auto grid = makeGrid(SplitScreen_4);
    const QList<ReviewPlayCardWidget*> cards = grid->getCardList();
    QVERIFY(cards.at(0)->setPlayDevice(shared));
    QVERIFY(cards.at(1)->setPlayDevice(own));
    QVERIFY(waitVideo(cards.at(0)));
    QVERIFY(waitVideo(cards.at(1)));

    QVERIFY(simcloud_owner_stop_sharing(shared.toStdString(), ModelSession::kDemoUserId));
    QTRY_VERIFY_WITH_TIMEOUT(!cards.at(0)->hasDevice(), 10000);
    QVERIFY(!livePlayer(shared));
    QCOMPARE(cards.at(0)->getMaskState(), PlayMask::DeviceLeft);
    QCOMPARE(cards.at(0)->getMask()->text(), QStringLiteral("This device is no longer in your account"));
    QCOMPARE(cards.at(1)->getDeviceId(), own);
    QVERIFY(showsVideo(cards.at(1)));
}

QTEST_MAIN(TestReviewPlayView)
#include "tst_reviewplayview.moc"
