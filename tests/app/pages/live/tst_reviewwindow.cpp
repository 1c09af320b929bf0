// The live page on the demo account: the device list beside the grid, its
// search and counter, its bulk-delete mode, its add buttons, its playback
// entry, the side bar's slide, and the page tool bar's binding to the
// selected card and the actions the page carries out.
#include "LiveTestSupport.h"

#include "AudioPlay.h"
#include "DeviceTreeDialogFactory.h"
#include "DeviceListFailureView.h"
#include "MsgTipToast.h"
#include "ReviewNormalToolbarWidget.h"
#include "ReviewPlaybackToolbarWidget.h"
#include "DeviceTreeWidget.h"
#include "GlobalMessage.h"
#include "IconButton.h"
#include "MenuWidget.h"
#include "DeviceSearchList.h"
#include "ReviewDeviceListWidget.h"
#include "RecordPlayVideoManager.h"
#include "ReviewPlayCardWidget.h"
#include "ReviewSidebarView.h"
#include "PtzOperationWidget.h"
#include "ReviewToolBarsView.h"
#include "ReviewWindow.h"
#include "SearchLineEdit.h"
#include "TreeDeviceItemWidget.h"
#include "TreeReviewDeviceItemWidget.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class RecordingFactory : public DeviceTreeDialogFactory
{
public:
    void shareDevice(const QString& deviceId, QWidget*) override { calls << "shareDevice " + deviceId; }
    void shareGroup(int groupId, QWidget*) override { calls << QStringLiteral("shareGroup %1").arg(groupId); }
    void editGroup(int groupId, QWidget*) override { calls << QStringLiteral("editGroup %1").arg(groupId); }
    void createGroup(QWidget*) override { calls << QStringLiteral("createGroup"); }
    void addDevice(QWidget*) override { calls << QStringLiteral("addDevice"); }
    QStringList calls;
};

// Answers the next modal dialog with reject once it is up.
void rejectNextModal()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

QWidget* findVisibleButtonByText(QWidget* root, const QString& text)
{
    for (auto* button : root->findChildren<BasicPushButton*>())
        if (button->text() == text && button->isVisibleTo(root))
            return button;
    return nullptr;
}

// The sound output device that the page finds while it lives.
struct SoundOutput
{
    explicit SoundOutput(bool present)
    {
        AudioPlay::setOutputDeviceProbe([present] { return present; });
    }
    ~SoundOutput() { AudioPlay::setOutputDeviceProbe(nullptr); }
};

// Accepts every modal dialog that comes up and keeps the texts it showed.
class ModalAnswerer
{
public:
    ModalAnswerer()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QStringList texts;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                texts << label->text();
            asked << texts.join(QLatin1Char('\n'));
            dialog->accept();
        });
        m_timer.start(20);
    }
    QStringList asked;

private:
    QTimer m_timer;
};

} // namespace

class TestReviewWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void searchMatchesNamesAndWholeIds_data();
    void searchMatchesNamesAndWholeIds();
    void addButtonsAskTheInstalledFactory();
    void aRefusedDeviceListSaysSoAndFillsWhenRead();
    void declinedBulkDeleteKeepsDevicesAndMode();
    void bulkDeleteTakesOnlyTheCheckedRowsShown_data();
    void bulkDeleteTakesOnlyTheCheckedRowsShown();
    void playbackEntryAsksTheHub();
    void listAndGridSelectEachOther();
    void rowDoubleClicksFillTheCardsInTurn();
    void sidebarSlidesOutAndBack();
    void splitIconFollowsDoubleClick();
    void pageActsBeforeTheCard();
    void lightModeNeedsAPlayingCard();
    void toolBarFollowsTheSelectedCard();
    void toolBarFollowsTheCardAsItStartsToPlay();
    void unmuteWithoutSoundOutputStaysMuted();
    void replayKeepsItsStreamAndRecordsNothing();

private:
    std::unique_ptr<ModelSession> m_session;
};

void TestReviewWindow::initTestCase()
{
    qRegisterMetaType<ReviewPlayCardWidget*>();
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginDemo());
}

void TestReviewWindow::cleanupTestCase()
{
    m_session.reset();
}

void TestReviewWindow::searchMatchesNamesAndWholeIds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("matches");
    QTest::newRow("part of names") << "Warehouse" << 3;
    QTest::newRow("whole id") << "WDP0000003" << 1;
    QTest::newRow("part of an id") << "WDP000000" << 0;
    QTest::newRow("nothing") << "no such camera" << 0;
}

void TestReviewWindow::searchMatchesNamesAndWholeIds()
{
    QFETCH(QString, text);
    QFETCH(int, matches);
    ReviewDeviceListWidget list;
    const QString total = QString::number(DeviceManager::getInstance()->getDeviceInfoList().size());
    QCOMPARE(list.counterText(), total);
    QVERIFY(!list.isEmptyShown());

    list.searchEdit()->setText(text);
    QVERIFY(list.tree()->isHidden());
    QCOMPARE(list.searchList()->matchCount(), matches);
    QCOMPARE(list.counterText(), QString::number(matches));

    list.searchEdit()->setText(QString());
    QVERIFY(!list.tree()->isHidden());
    QVERIFY(list.searchList()->isHidden());
    QCOMPARE(list.counterText(), total);
}

// The account's list refused at login: the side bar says that it could not
// be loaded, with no count and no invitation to add a device; its retry
// button reads it, and the tree, the counter and the search fill as after a
// sign-in.
void TestReviewWindow::aRefusedDeviceListSaysSoAndFillsWhenRead()
{
    RecordingFactory factory;
    DeviceTreeDialogFactory::install(&factory);
    auto restore = qScopeGuard([] {
        DeviceTreeDialogFactory::install(nullptr);
        simcloud_reset();
        DeviceManager::clear();
        ModelSession::drain();
    });
    DeviceManager::clear();
    QVERIFY(ModelSession::drain());
    simcloud_fail_next("ZJ_GetGroupInfoList", -1);
    QVERIFY(DeviceManager::getInstance()->isListFailed());
    ReviewDeviceListWidget list;
    list.resize(320, 700);
    list.show();
    // An empty card of the grid invites to add no device either.
    ReviewPlayCardWidget card;
    QVERIFY(card.getMask()->text().isEmpty());
    QVERIFY(list.isEmptyShown());
    QVERIFY(list.isListFailureShown());
    QVERIFY(list.counterText().isEmpty());
    QVERIFY(!findVisibleButtonByText(&list, ReviewDeviceListWidget::tr("wrap_title_add_device")));
    const QString failure = DeviceListFailureView::tr("text_device_list_failed");
    QCOMPARE(failure, QStringLiteral("The device list could not be loaded"));
    auto shownLabel = [&list](const QString& text) {
        for (auto* label : list.findChildren<QLabel*>())
            if (label->text() == text && label->isVisibleTo(&list))
                return true;
        return false;
    };
    QVERIFY(shownLabel(failure));
    QVERIFY(!shownLabel(ReviewDeviceListWidget::tr("text_no_device")));

    auto* retry = qobject_cast<BasicPushButton*>(
        findVisibleButtonByText(&list, DeviceListFailureView::tr("btn_text_reload_device_list")));
    QVERIFY(retry);
    retry->click();
    QTRY_VERIFY(!list.isEmptyShown());
    QVERIFY(!list.isListFailureShown());
    const QList<DeviceInfo*> devices = DeviceManager::getInstance()->getDeviceInfoList();
    QVERIFY(!devices.isEmpty());
    QTRY_COMPARE(list.counterText(), QString::number(devices.size()));
    for (DeviceInfo* device : devices)
        QTRY_VERIFY2(list.tree()->getDeviceItem(device->getDeviceId()), qPrintable(device->getDeviceId()));
    list.searchEdit()->setText(QStringLiteral("WDP0000003"));
    QCOMPARE(list.searchList()->matchCount(), 1);
    QCOMPARE(card.getMask()->text(), PlayMask::tr("status_text_add_device"));
}

void TestReviewWindow::addButtonsAskTheInstalledFactory()
{
    {
        ReviewDeviceListWidget bare;
        QVERIFY(!findVisibleButtonByText(&bare, ReviewDeviceListWidget::tr("btn_text_add")));
    }
    RecordingFactory factory;
    DeviceTreeDialogFactory::install(&factory);
    {
        ReviewDeviceListWidget list;
        auto* add = qobject_cast<BasicPushButton*>(
            findVisibleButtonByText(&list, ReviewDeviceListWidget::tr("btn_text_add")));
        QVERIFY(add);
        add->click();
        list.onAddGroupBtnClicked();
        QCOMPARE(factory.calls, (QStringList {"addDevice", "createGroup"}));
    }
    DeviceTreeDialogFactory::install(nullptr);
}

void TestReviewWindow::declinedBulkDeleteKeepsDevicesAndMode()
{
    ReviewDeviceListWidget list;
    const int before = DeviceManager::getInstance()->getDeviceInfoList().size();
    list.onDeleteDeviceBtnClicked();
    QVERIFY(list.isBulkDeleteMode());
    QVERIFY(list.tree()->getCheckedDevice().isEmpty());
    list.onAllSelectCheckableBtnClicked(true);
    QCOMPARE(list.tree()->getCheckedDevice().size(), before);
    rejectNextModal();
    list.onDeleteCheckableBtnClicked();
    QVERIFY(list.isBulkDeleteMode());
    QCOMPARE(DeviceManager::getInstance()->getDeviceInfoList().size(), before);
    list.onCloseCheckableBtnClicked();
    QVERIFY(!list.isBulkDeleteMode());
}

// Bulk delete acts on the checked rows the user sees: under a search, Select
// All checks the devices found (an own device and one shared with the
// account), the found rows have boxes, a check made in the tree before the
// search or hidden by a narrower search is not carried into the delete, and
// a search cleared leaves nothing checked. The question counts the devices.
void TestReviewWindow::bulkDeleteTakesOnlyTheCheckedRowsShown_data()
{
    QTest::addColumn<QStringList>("treeChecks");
    QTest::addColumn<QStringList>("searches");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QStringList>("rowChecks");
    QTest::addColumn<QStringList>("deleted");
    const QString front = QStringLiteral("WDP0000001");
    const QString shopFloor = QStringLiteral("WDP0000017");
    const QString viewerShop = QStringLiteral("WDP0000029");
    QTest::newRow("select all found") << QStringList {} << QStringList {"Shop"} << true << QStringList {}
                                      << QStringList {shopFloor, viewerShop};
    QTest::newRow("one found row checked")
        << QStringList {front} << QStringList {"Shop"} << false << QStringList {viewerShop} << QStringList {viewerShop};
    QTest::newRow("search narrowed") << QStringList {} << QStringList {"Shop", "Shop Floor"} << true << QStringList {}
                                     << QStringList {shopFloor};
    QTest::newRow("search cleared") << QStringList {} << QStringList {"Shop", ""} << true << QStringList {}
                                    << QStringList {};
}

void TestReviewWindow::bulkDeleteTakesOnlyTheCheckedRowsShown()
{
    QFETCH(QStringList, treeChecks);
    QFETCH(QStringList, searches);
    QFETCH(bool, selectAll);
    QFETCH(QStringList, rowChecks);
    QFETCH(QStringList, deleted);
    // The cloud refuses the removals: the requests are seen, the account
    // stays whole for the tests after this one.
    simcloud_fail_next("ZJ_RemoveDevice", -1, 100);
    simcloud_fail_next("ZJ_UserSelfExitGroup", -1, 100);
    auto restore = qScopeGuard([] { simcloud_reset(); });
    QSignalSpy removals(SdkManager::getInstance(), &SdkManager::sendDeviceRemoveResult);

    ReviewDeviceListWidget list;
    list.onDeleteDeviceBtnClicked();
    for (const QString& deviceId : treeChecks)
        list.tree()->getDeviceWidget(deviceId)->checkBox()->click();
    list.searchEdit()->setText(searches.first());
    if (selectAll)
        list.onAllSelectCheckableBtnClicked(true);
    for (const QString& deviceId : rowChecks) {
        TreeDeviceItemWidget* row = list.searchList()->rowWidget(deviceId);
        QVERIFY(row && row->isCheckBoxShown());
        row->checkBox()->click();
    }
    for (const QString& text : searches.mid(1))
        list.searchEdit()->setText(text);

    ModalAnswerer answers;
    list.onDeleteCheckableBtnClicked();
    QVERIFY(ModelSession::drain());
    QStringList asked;
    for (const QVariantList& removal : std::as_const(removals))
        asked << removal.at(1).toString();
    asked.sort();
    QCOMPARE(asked, deleted);
    if (deleted.isEmpty()) {
        QVERIFY(answers.asked.isEmpty());
    } else {
        QCOMPARE(answers.asked.size(), 1);
        const QString question = deleted.size() == 1
                                     ? ReviewDeviceListWidget::tr("modal_text_sure_delete_one_device")
                                     : ReviewDeviceListWidget::tr("modal_text_sure_delete_count_devices").arg(2);
        QVERIFY2(answers.asked.first().contains(question), qPrintable(answers.asked.first()));
        QVERIFY(!list.isBulkDeleteMode());
    }
}

void TestReviewWindow::playbackEntryAsksTheHub()
{
    const QString camera = QStringLiteral("WDP0000003");
    ReviewDeviceListWidget list;
    QSignalSpy asked(GlobalMessage::getInstance(), &GlobalMessage::sendRecordVideo);
    auto choosePlayback = [&asked](TreeDeviceItemWidget* widget) {
        auto* row = qobject_cast<TreeReviewDeviceItemWidget*>(widget);
        QVERIFY(row);
        std::unique_ptr<MenuWidget> menu(row->createDeviceMenu());
        row->onDeviceMenuClicked(menu->getAction(52));
    };
    // The tree's row, then the same device found by the search.
    choosePlayback(list.tree()->getDeviceWidget(camera));
    list.searchEdit()->setText(camera);
    choosePlayback(list.searchList()->rowWidget(camera));
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).at(0).toString(), camera);
    QCOMPARE(asked.at(1).at(0).toString(), camera);
}

void TestReviewWindow::listAndGridSelectEachOther()
{
    ConfigManager::getInstance()->setReviewSplitScreenMode(SplitScreen_4);
    ReviewWindow page;
    page.resize(1280, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QString camera = Demo::onlineCameras().at(1);

    // A double-click in the tree asks the hub; the grid plays the device.
    emit ReviewPlayerManager::getInstance()->sendAddPlayDevice(camera);
    QList<ReviewPlayCardWidget*> cards = page.playView()->getCardList();
    QTRY_VERIFY_WITH_TIMEOUT(cards.at(0)->getDeviceId() == camera || cards.at(1)->getDeviceId() == camera, 5000);
    ReviewPlayCardWidget* playing = cards.at(0)->getDeviceId() == camera ? cards.at(0) : cards.at(1);

    // A click on the card selects the device's row; an empty card clears it.
    DeviceTreeWidget* tree = page.sidebar()->deviceList()->tree();
    playing->click();
    QTRY_VERIFY(tree->selectedItem() && tree->selectedItem()->getDeviceId() == camera);
    QCOMPARE(page.selectedCard(), playing);
    ReviewPlayCardWidget* empty = cards.at(3);
    QVERIFY(!empty->hasDevice());
    empty->click();
    QTRY_VERIFY(!tree->selectedItem());
    // A row chosen in the tree selects its card, and the page's tool bar
    // binds to it as to a clicked card.
    emit ReviewPlayerManager::getInstance()->sendDeviceItemSelected(camera);
    QTRY_COMPARE(page.selectedCard(), playing);
    QVERIFY(playing->isChecked());
    QTRY_VERIFY(page.toolBars()->button(LiveTool::Play)->isEnabled());

    // A search started while the device is selected shows its found row
    // selected, and the found rows follow the grid as the tree does.
    ReviewDeviceListWidget* list = page.sidebar()->deviceList();
    DeviceSearchList* found = list->searchList();
    playing->click();
    QTRY_VERIFY(tree->selectedItem() && tree->selectedItem()->getDeviceId() == camera);
    list->searchEdit()->setText(DeviceManager::getInstance()->getDeviceName(camera));
    QVERIFY(found->selectedRow());
    QCOMPARE(found->selectedRow()->getDeviceId(), camera);
    QVERIFY(found->selectedRow()->isSelected());
    empty->click();
    QTRY_VERIFY(!found->selectedRow());
    playing->click();
    QTRY_VERIFY(found->selectedRow() && found->selectedRow()->getDeviceId() == camera);
    list->searchEdit()->setText(QStringLiteral("no such camera"));
    QVERIFY(!found->selectedRow());
    page.playView()->onRemovePlay(camera);
}

void TestReviewWindow::rowDoubleClicksFillTheCardsInTurn()
{
    ConfigManager::getInstance()->setReviewSplitScreenMode(SplitScreen_4);
    ReviewWindow page;
    page.resize(1280, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QStringList cameras = Demo::onlineCameras().mid(0, 2);
    DeviceTreeWidget* tree = page.sidebar()->deviceList()->tree();
    QList<ReviewPlayCardWidget*> cards = page.playView()->getCardList();
    QTRY_COMPARE(page.selectedCard(), cards.at(0));

    // Each row's double-click (its press, then the double-click itself, as
    // the toolkit delivers them) opens the device in the selected card, and
    // the next empty card is selected for the next one.
    for (int i = 0; i < cameras.size(); ++i) {
        QTest::mouseDClick(tree->getDeviceWidget(cameras.at(i)), Qt::LeftButton);
        QTRY_COMPARE(cards.at(i)->getDeviceId(), cameras.at(i));
        QTRY_COMPARE(page.selectedCard(), cards.at(i + 1));
    }
    QVERIFY(!cards.at(2)->hasDevice());
    for (const QString& camera : cameras)
        page.playView()->onRemovePlay(camera);
}

void TestReviewWindow::sidebarSlidesOutAndBack()
{
    ReviewWindow page;
    page.resize(1280, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ReviewSidebarView* sidebar = page.sidebar();
    QCOMPARE(sidebar->width(), ReviewSidebarView::kWidth);
    QCOMPARE(sidebar->currentTab(), 0);

    page.onSetSidebarVisible(false);
    QVERIFY(page.sidebarButton()->isChecked());
    QTRY_VERIFY(sidebar->isHidden());
    page.onSetSidebarVisible(false); // already out: nothing
    QVERIFY(page.sidebarButton()->isChecked());

    page.onSetSidebarVisible(true);
    QVERIFY(!page.sidebarButton()->isChecked());
    QTRY_COMPARE(sidebar->width(), ReviewSidebarView::kWidth);
    QVERIFY(sidebar->isVisible());
}

namespace {

// A shown page with `deviceId` playing in its first card, which is selected.
struct PlayingPage
{
    explicit PlayingPage(SplitScreenMode mode, const QString& deviceId)
    {
        ConfigManager::getInstance()->setReviewSplitScreenMode(mode);
        page.resize(1280, 800);
        page.show();
        card = page.playView()->findCard(0);
        if (QTest::qWaitForWindowExposed(&page) && card->setPlayDevice(deviceId) && waitVideo(card))
            card->click();
    }
    ~PlayingPage()
    {
        if (card)
            card->removePlay();
    }
    bool ready() const { return card && card->isPlaying() && page.selectedCard() == card; }

    ReviewWindow page;
    QPointer<ReviewPlayCardWidget> card;
};

} // namespace

void TestReviewWindow::splitIconFollowsDoubleClick()
{
    PlayingPage world(SplitScreen_9, Demo::onlineCameras().at(0));
    QVERIFY(world.ready());
    QCOMPARE(world.page.toolBars()->getSplitMode(), SplitScreen_9);
    QCOMPARE(world.page.toolBars()->height(), 56);
    QTest::mouseDClick(world.card, Qt::LeftButton, Qt::NoModifier, world.card->rect().center());
    // The grid changes its layout from the event loop.
    QTRY_COMPARE(world.page.playView()->getSplitMode(), SplitScreen_1);
    QCOMPARE(world.page.toolBars()->getSplitMode(), SplitScreen_1);
    QVERIFY(world.page.sidebarButton()->isChecked());
    // The card kept its device and stays the bound one: the bar's ids reach
    // it and the bar mirrors it.
    QCOMPARE(world.page.playView()->findCard(0), world.card.data());
    QCOMPARE(world.page.selectedCard(), world.card.data());
    SoundOutput speakers(true);
    for (bool on : {true, false}) {
        emit world.page.toolBars()->sendBtnClicked(LiveTool::Voice);
        QCOMPARE(world.card->isVoiceOn(), on);
        QCOMPARE(world.page.toolBars()->button(LiveTool::Voice)->isChecked(), on);
    }
}

void TestReviewWindow::pageActsBeforeTheCard()
{
    PlayingPage world(SplitScreen_4, Demo::onlineCameras().at(1));
    QVERIFY(world.ready());
    QSignalSpy full(GlobalMessage::getInstance(), &GlobalMessage::sendFullWidget);

    // Zoom from the page tool bar: the card goes full-window, then zooms.
    ReviewPlayCardWidget::PlayType typeWhenHanded = ReviewPlayCardWidget::Tour;
    QMetaObject::Connection watch = connect(GlobalMessage::getInstance(), &GlobalMessage::sendFullWidget, this,
                                            [&] { typeWhenHanded = world.card->getPlayType(); });
    emit world.page.toolBars()->sendBtnClicked(LiveTool::Zoom);
    disconnect(watch);
    QCOMPARE(full.size(), 1);
    QCOMPARE(full.at(0).at(0).value<QWidget*>(), static_cast<QWidget*>(world.card.data()));
    QCOMPARE(typeWhenHanded, ReviewPlayCardWidget::Normal);
    QCOMPARE(world.card->getPlayType(), ReviewPlayCardWidget::Scale);

    // Zooming already: the page does not hand it again.
    emit world.page.toolBars()->sendBtnClicked(LiveTool::Zoom);
    QCOMPARE(full.size(), 1);
    world.card->onQuitScale();

    // Full screen hands the whole grid.
    emit world.page.toolBars()->sendBtnClicked(LiveTool::FullScreen);
    QCOMPARE(full.size(), 2);
    QCOMPARE(full.at(1).at(0).value<QWidget*>(), static_cast<QWidget*>(world.page.playView()));
    QCOMPARE(world.card->getPlayType(), ReviewPlayCardWidget::Normal);

    // PTZ brings the side bar back when it was out.
    world.page.onSetSidebarVisible(false);
    QVERIFY(world.page.sidebarButton()->isChecked());
    emit world.page.toolBars()->sendBtnClicked(LiveTool::Ptz);
    QVERIFY(!world.page.sidebarButton()->isChecked());
    // ... and shows the PTZ panel bound to the selected card; its close
    // returns to the lists.
    ReviewSidebarView* sidebar = world.page.sidebar();
    QVERIFY(sidebar->isPtzMode());
    QCOMPARE(sidebar->ptzWidget()->curPlayCardWidget(), world.card.data());
    emit sidebar->ptzWidget()->sendClosePtz();
    QVERIFY(!sidebar->isPtzMode());

    // Another selected card reaches the panel too.
    ReviewPlayCardWidget* other = world.page.playView()->findCard(1);
    other->click();
    QCOMPARE(sidebar->ptzWidget()->curPlayCardWidget(), other);
}

void TestReviewWindow::lightModeNeedsAPlayingCard()
{
    PlayingPage world(SplitScreen_4, Demo::onlineCameras().at(3));
    QVERIFY(world.ready());
    simcloud_reset();
    ReviewPlayCardWidget* empty = world.page.playView()->findCard(1);
    empty->click();
    QCOMPARE(world.page.selectedCard(), empty);
    emit world.page.toolBars()->sendLightMode(1);
    // Deliberately a pause: no request may reach the cloud within it.
    QTest::qWait(100);
    QVERIFY(simcloud_requests("ZJ_SetPeerCamIrRedWorkMode").empty());

    world.card->click();
    emit world.page.toolBars()->sendLightMode(1);
    QTRY_COMPARE(simcloud_requests("ZJ_SetPeerCamIrRedWorkMode").size(), size_t(1));
}

void TestReviewWindow::toolBarFollowsTheSelectedCard()
{
    PlayingPage world(SplitScreen_4, Demo::onlineCameras().at(2));
    QVERIFY(world.ready());
    ReviewToolBarsView* bar = world.page.toolBars();
    QCOMPARE(world.page.selectedCard(), world.card.data());
    QVERIFY(bar->button(LiveTool::Play)->isEnabled());

    ReviewPlayCardWidget* other = world.page.playView()->findCard(2);
    other->click();
    QCOMPARE(world.page.selectedCard(), other);
    // The bar shows the empty card now.
    QVERIFY(!bar->button(LiveTool::Play)->isEnabled());
    // The unbound card no longer takes the bar's ids, nor reaches the bar.
    emit bar->sendBtnClicked(LiveTool::Zoom);
    QCOMPARE(world.card->getPlayType(), ReviewPlayCardWidget::Normal);
    SoundOutput speakers(true);
    world.card->onToolBtnClicked(LiveTool::Voice);
    QVERIFY(world.card->isVoiceOn());
    QVERIFY(!bar->button(LiveTool::Voice)->isChecked());
    world.card->onToolBtnClicked(LiveTool::Voice);

    // A layout change destroys the selected card: the page lets go of it.
    QPointer<ReviewPlayCardWidget> doomed = world.page.playView()->findCard(3);
    doomed->click();
    QCOMPARE(world.page.selectedCard(), doomed.data());
    world.page.onSplitModeChange(SplitScreen_1);
    QVERIFY(doomed.isNull());
    QVERIFY(world.page.selectedCard() != doomed.data() || !world.page.selectedCard());
    emit bar->sendBtnClicked(LiveTool::Zoom);
    emit bar->sendBtnClicked(LiveTool::Ptz);
}

void TestReviewWindow::toolBarFollowsTheCardAsItStartsToPlay()
{
    ConfigManager::getInstance()->setReviewSplitScreenMode(SplitScreen_1);
    ReviewWindow page;
    page.resize(1280, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ReviewToolBarsView* bar = page.toolBars();
    ReviewPlayCardWidget* card = page.playView()->findCard(0);
    QCOMPARE(page.selectedCard(), card);
    QVERIFY(!bar->button(LiveTool::Play)->isEnabled());

    // A double-click in the tree plays the camera in the selected pane; the
    // bar wakes up as the picture comes, with no click on the pane.
    const QString camera = Demo::onlineCameras().at(4);
    emit ReviewPlayerManager::getInstance()->sendAddPlayDevice(camera);
    QTRY_COMPARE(card->getDeviceId(), camera);
    QVERIFY(waitVideo(card));
    QTRY_VERIFY(bar->button(LiveTool::Play)->isEnabled());
    QVERIFY(bar->button(LiveTool::Play)->isChecked());
    QVERIFY(bar->button(LiveTool::Voice)->isEnabled());

    // The stream stops from the card's own bar: the page's bar follows.
    card->toolbar()->normalPage()->button(LiveTool::Play)->click();
    QTRY_VERIFY(!bar->button(LiveTool::Play)->isChecked());
    card->removePlay();
    QTRY_VERIFY(!bar->button(LiveTool::Play)->isEnabled());
}

void TestReviewWindow::unmuteWithoutSoundOutputStaysMuted()
{
    PlayingPage world(SplitScreen_4, Demo::onlineCameras().at(5));
    QVERIFY(world.ready());
    ReviewToolBarsView* bar = world.page.toolBars();
    IconButton* pageVoice = bar->button(LiveTool::Voice);
    IconButton* cardVoice = world.card->toolbar()->normalPage()->button(LiveTool::Voice);
    const auto toasts = [] {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* toast = qobject_cast<MsgTipToast*>(widget); toast && toast->isVisible())
                texts << toast->text();
        return texts;
    };
    const QString noOutput = ReviewPlayCardWidget::tr("toast_no_sound_output");

    {
        SoundOutput none(false);
        // From the page's bar and from the card's own: both stay muted.
        for (IconButton* voice : {pageVoice, cardVoice}) {
            voice->click();
            QVERIFY(!world.card->isVoiceOn());
            QTRY_VERIFY(!pageVoice->isChecked());
            QVERIFY(!cardVoice->isChecked());
            QTRY_VERIFY(toasts().contains(noOutput));
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (qobject_cast<MsgTipToast*>(widget))
                    delete widget;
        }
    }

    // With an output device the same click unmutes, without a toast.
    {
        SoundOutput speakers(true);
        pageVoice->click();
    }
    QVERIFY(world.card->isVoiceOn());
    QTRY_VERIFY(pageVoice->isChecked());
    QVERIFY(cardVoice->isChecked());
    QVERIFY(!toasts().contains(noOutput));
    // Muting needs no device.
    {
        SoundOutput none(false);
        cardVoice->click();
        QVERIFY(!world.card->isVoiceOn());
        QTRY_VERIFY(!pageVoice->isChecked());
    }
}

namespace {

// Right-clicks `card` and, in its menu, picks the entry `id` when it is
// enabled (else closes the menu). False when no menu came.
bool pickFromMenu(ReviewPlayCardWidget* card, int id, bool* enabled)
{
    bool seen = false;
    QTimer::singleShot(300, [&] {
        auto* menu = qobject_cast<MenuWidget*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen = true;
        QAction* action = menu->getAction(id);
        *enabled = action && action->isEnabled();
        if (*enabled)
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        else
            menu->close();
    });
    QTest::mousePress(card, Qt::RightButton, Qt::NoModifier, card->rect().center());
    return seen;
}

} // namespace

// A pane replays its last minutes (Video Playback in its menu), the user
// clicks HD in the page's bar and then picks Video Recording in the menu. The
// replay keeps its recorded stream under the replay bar: the stream switch is
// off while it plays, and recording is not offered over a replay, so the card
// never counts a recording that nothing writes. Back to live, both work
// again.
void TestReviewWindow::replayKeepsItsStreamAndRecordsNothing()
{
    const QString officeDesk = QStringLiteral("WDP0000009");
    QVERIFY(!recordedLately({officeDesk}).isEmpty());
    const QString oldRecords = ConfigManager::getInstance()->getRecordDownloadPath();
    auto restore = qScopeGuard([oldRecords] {
        Clock::reset();
        ConfigManager::getInstance()->setRecordDownloadPath(oldRecords);
    });
    QTemporaryDir records;
    ConfigManager::getInstance()->setRecordDownloadPath(records.path());
    DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(officeDesk);
    QVERIFY(device);
    QTRY_VERIFY_WITH_TIMEOUT(!device->isNoCloudAndCard(), 20000);
    RecordPlayVideoManager* days = RecordPlayVideoManager::getInstance();
    days->updateRecordList(officeDesk, Clock::now().addSecs(-300));
    QTRY_VERIFY_WITH_TIMEOUT(days->hasRecord(officeDesk, Clock::today()), 10000);

    PlayingPage world(SplitScreen_4, officeDesk);
    QVERIFY(world.ready());
    ReviewPlayCardWidget* card = world.card;
    ReviewToolBarsView* bar = world.page.toolBars();
    PlayController* player = livePlayer(officeDesk);
    QVERIFY(bar->button(LiveTool::Stream)->isEnabled());

    bool enabled = false;
    QVERIFY(pickFromMenu(card, LiveTool::Replay, &enabled));
    QVERIFY(enabled);
    QCOMPARE(card->getPlayType(), ReviewPlayCardWidget::InstantReplay);
    QTRY_VERIFY_WITH_TIMEOUT(showsVideo(card) && player->getPlayStatus() == win::PlayPlaying, 15000);
    QVERIFY(player->getModel()->getPlayStreamType() != win::PlayStreamLive);

    // HD: off in the page's bar, and refused should its id come anyway.
    QTRY_VERIFY(!bar->button(LiveTool::Stream)->isEnabled());
    const size_t liveStreams = simcloud_requests("ZJ_CreatLiveStream").size();
    QTest::mouseClick(bar->button(LiveTool::Stream), Qt::LeftButton);
    emit bar->sendBtnClicked(LiveTool::Stream);
    QCOMPARE(simcloud_requests("ZJ_CreatLiveStream").size(), liveStreams);
    QVERIFY(player->getModel()->getPlayStreamType() != win::PlayStreamLive);

    // Video Recording is not offered over the replay, nor made by its id.
    QVERIFY(pickFromMenu(card, LiveTool::Record, &enabled));
    QVERIFY(!enabled);
    card->onToolBtnClicked(LiveTool::Record);
    QCOMPARE(card->getPlayType(), ReviewPlayCardWidget::InstantReplay);
    QVERIFY(!player->isRecording());
    QVERIFY(simcloud_requests("ZJ_RecordLiveStream").empty());
    QCOMPARE(card->toolbar()->playbackPage()->deviceId(), officeDesk);

    // Closing the replay brings live back, and with it HD and recording.
    card->onCloseRecordPlay();
    QTRY_VERIFY_WITH_TIMEOUT(showsVideo(card) && player->getPlayStatus() == win::PlayPlaying, 15000);
    QCOMPARE(player->getModel()->getPlayStreamType(), win::PlayStreamLive);
    QTRY_VERIFY(bar->button(LiveTool::Stream)->isEnabled());
    QVERIFY(pickFromMenu(card, LiveTool::Record, &enabled));
    QVERIFY(enabled);
    QCOMPARE(card->getPlayType(), ReviewPlayCardWidget::LocalRecord);
    QVERIFY(player->isRecording());
    card->onStopRecord();
    QCOMPARE(card->getPlayType(), ReviewPlayCardWidget::Normal);
}

QTEST_MAIN(TestReviewWindow)
#include "tst_reviewwindow.moc"
