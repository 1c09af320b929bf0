// The live page's tool bar against real cards: what it enables for each
// state of the selected card, the light menu that follows the device, the
// split menu, Space for talk and the tour settings dialog.
#include "LiveTestSupport.h"

#include "IconButton.h"
#include "MenuWidget.h"
#include "MsgTipToast.h"
#include "RecordPlayVideoManager.h"
#include "ReviewToolBarsView.h"
#include "TourDialogFactory.h"
#include "VideoTourSiteButton.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A camera of each light kind, one with PTZ, and one offline; those that
// replay record on a storage card.
const char* kToolBarsWorld = R"({
  "accounts": [{"userId": "u30000002", "mobile": "86-13700000002", "password": "Wardeye_2026", "nickName": "Bar Owner"}],
  "groups": [{"id": "g1", "name": "Home", "owner": "u30000002", "members": []}],
  "devices": [
    {"id": "TB00000001", "owner": "u30000002", "group": "g1", "name": "Infrared Cam",
     "storageCard": {"totalMB": 32768}},
    {"id": "TB00000002", "owner": "u30000002", "group": "g1", "name": "Lamp Cam", "lamp": true},
    {"id": "TB00000003", "owner": "u30000002", "group": "g1", "name": "Dark Cam", "irLed": false,
     "storageCard": {"totalMB": 32768}},
    {"id": "TB00000004", "owner": "u30000002", "group": "g1", "name": "Parking PTZ", "ptz": true,
     "storageCard": {"totalMB": 32768}},
    {"id": "TB00000005", "owner": "u30000002", "group": "g1", "name": "Offline Cam", "status": "offline"},
    {"id": "TB00000006", "owner": "u30000002", "group": "g1", "name": "Parking PTZ 2", "ptz": true,
     "storageCard": {"totalMB": 32768}},
    {"id": "TB00000007", "owner": "u30000002", "group": "g1", "name": "Parking PTZ 3", "ptz": true,
     "storageCard": {"totalMB": 32768}},
    {"id": "TB00000008", "owner": "u30000002", "group": "g1", "name": "Dark Cam 2", "irLed": false,
     "storageCard": {"totalMB": 32768}},
    {"id": "TB00000009", "owner": "u30000002", "group": "g1", "name": "Dark Cam 3", "irLed": false,
     "storageCard": {"totalMB": 32768}}
  ]
})";

// These ids repeat the ones in kToolBarsWorld, so the two have to change together.
constexpr const char* kInfrared = "TB00000001";
constexpr const char* kLamp = "TB00000002";
constexpr const char* kDark = "TB00000003";
constexpr const char* kPtz = "TB00000004";
constexpr const char* kOfflineCamera = "TB00000005";

// The cameras of a kind; a replay scripts the recorded day of the first
// (recordedLately).
QStringList alike(const QString& deviceId)
{
    // The ids returned must share the light and PTZ features of the one asked for, because a
    // replay row keeps its expected buttons whichever of them is used. They also need a storage
    // card to replay from.
    if (deviceId == kPtz)
        return {kPtz, "TB00000006", "TB00000007"};
    if (deviceId == kDark)
        return {kDark, "TB00000008", "TB00000009"};
    // The PTZ cameras can stand in here because, like kInfrared, they set neither "lamp" nor
    // "irLed" and so have the same light kind. The reverse does not hold: kInfrared has no PTZ and
    // is missing from the kPtz list.
    if (deviceId == kInfrared)
        return {kInfrared, kPtz, "TB00000006", "TB00000007"};
    return {deviceId};
}


// The order matters: enabledIds() reports in this order and QCOMPARE on lists compares position by
// position, so the expected lists in enablementFollowsCard_data() must follow it too. Full screen,
// split and tour are left out because they do not depend on the card; the test checks them
// separately.
const QList<int> kCardIds = {LiveTool::Play,   LiveTool::Voice,  LiveTool::Replay,  LiveTool::Zoom,
                             LiveTool::Stream, LiveTool::Ptz,    LiveTool::Talk,    LiveTool::Light,
                             LiveTool::Flip,   LiveTool::Record, LiveTool::Snapshot};

QList<int> enabledIds(ReviewToolBarsView* bar)
{
    QList<int> ids;
    for (int id : kCardIds) {
        if (bar->button(id)->isEnabled())
            ids.append(id);
    }
    return ids;
}

// Reads the ids in menu order, so a comparison also checks how the entries are arranged. An action
// without data, such as a separator, would count as 0, which is also the id of a light mode.
QList<int> actionIds(QMenu* menu)
{
    QList<int> ids;
    for (QAction* action : menu->actions())
        ids.append(action->data().toInt());
    return ids;
}

// The live page's surroundings of the bar, with a line edit beside it.
struct Page
{
    // Both children are parented to the window member, so they go with it and the raw pointers
    // stay valid as long as the Page does.
    Page()
    {
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        bar = new ReviewToolBarsView(&window);
        bar->setFixedHeight(56);
        layout->addWidget(edit);
        layout->addWidget(bar);
        window.resize(1280, 120);
    }

    bool showActive()
    {
        // Key events and focus depend on the window being active, so callers check the result
        // before they send keys. It can be called again when another window has come to the front.
        window.show();
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    QWidget window;
    QLineEdit* edit = nullptr;
    ReviewToolBarsView* bar = nullptr;
};

// A card shown at a pane's size and playing `deviceId`.
std::unique_ptr<ReviewPlayCardWidget> startedCard(const QString& deviceId)
{
    // The card has no parent, so it is a window of its own and the caller's pointer is its only
    // owner. On failure the card is deleted and null returned, which callers must check. An
    // offline camera cannot be started this way, since no video would arrive.
    auto card = std::make_unique<ReviewPlayCardWidget>();
    card->resize(400, 300);
    card->show();
    if (!card->setPlayDevice(deviceId) || !waitVideo(card.get()))
        return nullptr;
    return card;
}

// Puts a playing card into instant replay and waits for the recording to
// play: today's list is fetched first, since a cold cache finds nothing.
bool startReplay(ReviewPlayCardWidget* card)
{
    RecordPlayVideoManager* records = RecordPlayVideoManager::getInstance();
    const QString deviceId = card->getDeviceId();
    // The list is asked for only once the model knows the device's card.
    DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(deviceId);
    // An unknown device gives up at once; the null test also has to come first because the lambda
    // uses the pointer.
    if (!device || !QTest::qWaitFor([device] { return !device->isNoCloudAndCard(); }, 20000))
        return false;
    // The storage card lists a day from the time asked on.
    records->updateRecordList(deviceId, Clock::now().addSecs(-300), true);
    if (!QTest::qWaitFor([&] { return records->hasRecord(deviceId, Clock::today()); }, 10000))
        return false;
    // The play type is read back because the card may not take the change; in that case this fails
    // at once instead of waiting 15 seconds for a picture.
    card->setPlayType(ReviewPlayCardWidget::InstantReplay);
    return card->getPlayType() == ReviewPlayCardWidget::InstantReplay
           && QTest::qWaitFor([card] { return card->isPlaying(); }, 15000);
}

} // namespace

// All tests share one login and its nine cameras, while each builds its own bar and cards. A test
// that changed a camera or the account would therefore affect those after it.
class TestReviewToolBarsView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs this after each test function and each data row, even one that failed half way,
    // so a clock moved for a replay does not leak into the next.
    void cleanup() { Clock::reset(); }
    void enablementFollowsCard_data();
    void enablementFollowsCard();
    void lightMenuFollowsDevice();
    void lightMenuReplacedWhileOpen();
    void splitMenuEmitsOnlyChanges();
    void spaceTogglesTalk();
    void tourButtonOpensDialog();

private:
    std::unique_ptr<ModelSession> m_session;
};

void TestReviewToolBarsView::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    // The login name is the account's "mobile" without its country prefix. If this check or the
    // next fails, Qt Test runs none of the tests.
    QVERIFY(ModelSession::loginWorld(kToolBarsWorld, QStringLiteral("13700000002")));
    // Counts the "devices" entries of kToolBarsWorld; adding a camera there means raising this
    // number.
    QCOMPARE(DeviceManager::getInstance()->getDeviceInfoList().size(), 9);
}

void TestReviewToolBarsView::cleanupTestCase()
{
    m_session.reset();
}

void TestReviewToolBarsView::enablementFollowsCard_data()
{
    // withCard tells a missing card from one without a device, as deviceId is empty for both.
    // playType is cast to ReviewPlayCardWidget::PlayType, so the plain numbers in the rows must
    // match that enum.
    QTest::addColumn<bool>("withCard");
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<int>("playType");
    QTest::addColumn<QList<int>>("enabled");

    const QList<int> none;
    QTest::newRow("no card") << false << QString() << 0 << none;
    QTest::newRow("empty card") << true << QString() << 0 << none;
    // The card does hold a device here, which shows that having one is not enough to enable the
    // buttons.
    QTest::newRow("offline") << true << kOfflineCamera << 0 << none;
    QTest::newRow("normal, no PTZ") << true << kInfrared << 0
                                    << QList<int> {LiveTool::Play,    LiveTool::Voice,  LiveTool::Replay,
                                                   LiveTool::Zoom,    LiveTool::Stream, LiveTool::Talk,
                                                   LiveTool::Light,   LiveTool::Flip,   LiveTool::Record,
                                                   LiveTool::Snapshot};
    QTest::newRow("normal, PTZ") << true << kPtz << 0
                                 << QList<int> {LiveTool::Play,   LiveTool::Voice,  LiveTool::Replay,  LiveTool::Zoom,
                                                LiveTool::Stream, LiveTool::Ptz,    LiveTool::Talk,    LiveTool::Light,
                                                LiveTool::Flip,   LiveTool::Record, LiveTool::Snapshot};
    QTest::newRow("normal, no light") << true << kDark << 0
                                      << QList<int> {LiveTool::Play, LiveTool::Voice,  LiveTool::Replay,
                                                     LiveTool::Zoom, LiveTool::Stream, LiveTool::Talk,
                                                     LiveTool::Flip, LiveTool::Record, LiveTool::Snapshot};
    // The PTZ camera has every feature the bar offers, as the row above it shows, so an empty list
    // can only come from the play type.
    QTest::newRow("tour") << true << kPtz << 2 << none;
    // Compared with the normal PTZ row, recording takes away Play, Replay, Zoom and Record.
    QTest::newRow("recording") << true << kPtz << 3
                               << QList<int> {LiveTool::Voice, LiveTool::Stream, LiveTool::Ptz,     LiveTool::Talk,
                                              LiveTool::Light, LiveTool::Flip,   LiveTool::Snapshot};
    // A replay plays a recording: no stream switch.
    QTest::newRow("instant replay") << true << kPtz << 4
                                    << QList<int> {LiveTool::Voice, LiveTool::Ptz, LiveTool::Light, LiveTool::Snapshot};
    QTest::newRow("instant replay, no light") << true << kDark << 4 << QList<int> {LiveTool::Voice, LiveTool::Snapshot};
}

void TestReviewToolBarsView::enablementFollowsCard()
{
    QFETCH(bool, withCard);
    QFETCH(QString, deviceId);
    QFETCH(int, playType);
    QFETCH(QList<int>, enabled);

    // This has to happen before a card is made, since the camera that has a recent recording may
    // be another of the same kind. An empty id means that none was found.
    if (playType == ReviewPlayCardWidget::InstantReplay) {
        deviceId = recordedLately(alike(deviceId));
        QVERIFY(!deviceId.isEmpty());
    }
    std::unique_ptr<ReviewPlayCardWidget> card;
    // The offline camera takes the second branch, because startedCard() waits for video and would
    // return null. With neither a device nor withCard, the card stays null and updateState() gets
    // a null pointer.
    if (!deviceId.isEmpty() && deviceId != kOfflineCamera) {
        card = startedCard(deviceId);
        QVERIFY(card);
    } else if (withCard) {
        card = std::make_unique<ReviewPlayCardWidget>();
        if (!deviceId.isEmpty())
            QVERIFY(card->setPlayDevice(deviceId));
    }
    if (card && playType == ReviewPlayCardWidget::InstantReplay)
        QVERIFY(startReplay(card.get()));
    else if (card)
        card->setPlayType(ReviewPlayCardWidget::PlayType(playType));

    // Declared after the card, so the bar is destroyed first and does not outlive the card it was
    // given.
    ReviewToolBarsView bar;
    // The four buttons are checked before updateState(), so that the loop at the end can tell
    // whether the update cleared them. Set afterwards, they would be checked in all rows.
    bar.setPlayState(true);
    bar.setVoiceState(true);
    bar.setStream(true);
    bar.setTalkState(true);
    bar.updateState(card.get());
    QCOMPARE(enabledIds(&bar), enabled);
    QVERIFY(bar.splitButton()->isEnabled());
    QVERIFY(bar.button(LiveTool::FullScreen)->isEnabled());
    QVERIFY(bar.tourButton()->isEnabled());
    // Only the loss of the card clears the checked looks.
    for (int id : {LiveTool::Play, LiveTool::Voice, LiveTool::Stream, LiveTool::Talk})
        QCOMPARE(bar.button(id)->isChecked(), withCard);
}

void TestReviewToolBarsView::lightMenuFollowsDevice()
{
    ReviewToolBarsView bar;
    QSignalSpy modes(&bar, &ReviewToolBarsView::sendLightMode);

    auto lamp = startedCard(kLamp);
    QVERIFY(lamp);
    bar.updateState(lamp.get());
    // A QPointer, because the bar replaces this menu later and the test must notice its deletion
    // without touching a dead object.
    QPointer<QMenu> lampMenu = bar.button(LiveTool::Light)->menu();
    QVERIFY(lampMenu);
    QCOMPARE(actionIds(lampMenu), (QList<int> {0, 1, 2}));
    QVERIFY(bar.button(LiveTool::Light)->isEnabled());
    lamp.reset();

    // A device without light takes the menu away, also on later updates.
    auto dark = startedCard(kDark);
    QVERIFY(dark);
    for (int round = 0; round < 2; ++round) {
        bar.updateState(dark.get());
        QVERIFY(!bar.button(LiveTool::Light)->menu());
        QVERIFY(!bar.button(LiveTool::Light)->isEnabled());
    }
    // The deletion may wait for the event loop, so this polls instead of checking once.
    QTRY_VERIFY(lampMenu.isNull());
    dark.reset();

    const QString replayed = recordedLately(alike(kInfrared));
    QVERIFY(!replayed.isEmpty());
    auto infrared = startedCard(replayed);
    QVERIFY(infrared);
    // In instant replay too the menu is the device's own.
    QVERIFY(startReplay(infrared.get()));
    bar.updateState(infrared.get());
    QMenu* menu = bar.button(LiveTool::Light)->menu();
    QVERIFY(menu);
    QCOMPARE(actionIds(menu), (QList<int> {0, 2, 1}));
    QVERIFY(bar.button(LiveTool::Light)->isEnabled());
    // Position and id differ here: the infrared menu is ordered 0, 2, 1, so the action at position
    // 1 carries mode 2. The signal must send 2, the action's data. The count of 1 also shows that
    // building and replacing menus sent nothing.
    menu->actions().at(1)->trigger();
    QCOMPARE(modes.size(), 1);
    QCOMPARE(modes.at(0).at(0).toInt(), 2);
}

void TestReviewToolBarsView::lightMenuReplacedWhileOpen()
{
    Page page;
    QVERIFY(page.showActive());
    auto lamp = startedCard(kLamp);
    auto dark = startedCard(kDark);
    QVERIFY(lamp && dark);
    page.bar->updateState(lamp.get());
    QPointer<QMenu> open = page.bar->button(LiveTool::Light)->menu();
    QVERIFY(open);

    // The menu runs in its own event loop when the selected device changes.
    bool wasOpen = false;
    // The timer has to be set before the click, which does not return while the menu is open. The
    // lambda may capture locals by reference because it runs inside that click. Both cards are
    // started beforehand, so that the callback only has to switch the bar.
    QTimer::singleShot(300, page.bar, [&] {
        wasOpen = open && open->isVisible();
        page.bar->updateState(dark.get());
    });
    // Returns once the menu has closed, which the update to the dark camera brings about. wasOpen
    // then proves that the switch really met an open menu.
    page.bar->button(LiveTool::Light)->click();
    QVERIFY(wasOpen);
    QTRY_VERIFY(open.isNull());
    QVERIFY(!page.bar->button(LiveTool::Light)->isEnabled());
}

void TestReviewToolBarsView::splitMenuEmitsOnlyChanges()
{
    ReviewToolBarsView bar;
    QList<int> modes;
    connect(&bar, &ReviewToolBarsView::sendSplitScreenMode, this, [&](SplitScreenMode mode) { modes.append(mode); });
    ConfigManager* config = ConfigManager::getInstance();
    // Starting from another stored mode makes sure that the 4 read back below was written by
    // setSplitMenuMode().
    config->setReviewSplitScreenMode(SplitScreen_1);
    bar.setSplitMenuMode(SplitScreen_4);
    QCOMPARE(config->getReviewSplitScreenMode(), SplitScreen_4);

    auto* menu = qobject_cast<MenuWidget*>(bar.splitButton()->menu());
    QVERIFY(menu);
    QCOMPARE(actionIds(menu), (QList<int> {1, 4, 8, 9, 16, 25}));
    // getAction() takes a mode, not a position: 9 works below although the menu has six entries.
    // Mode 4 is already current, so choosing it must emit nothing.
    menu->getAction(4)->trigger();
    QVERIFY(modes.isEmpty());
    menu->getAction(9)->trigger();
    QCOMPARE(modes, QList<int> {SplitScreen_9});
    // The bar takes the new mode at once, before any grid has reported back.
    QCOMPARE(bar.getSplitMode(), SplitScreen_9);
    // The grid lays itself out and reports back: stored, nothing emitted.
    bar.setSplitMenuMode(SplitScreen_9);
    QCOMPARE(config->getReviewSplitScreenMode(), SplitScreen_9);
    menu->getAction(9)->trigger();
    QCOMPARE(modes, QList<int> {SplitScreen_9});
}

void TestReviewToolBarsView::spaceTogglesTalk()
{
    Page page;
    QVERIFY(page.showActive());
    QSignalSpy ids(page.bar, &ReviewToolBarsView::sendBtnClicked);
    auto toasts = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* toast = qobject_cast<MsgTipToast*>(widget);
            if (toast && toast->text() == QLatin1String("The space bar can quickly toggle intercom function."))
                ++count;
        }
        return count;
    };
    // Toasts are counted against this number, as one from earlier may still be among the top-level
    // widgets.
    const int before = toasts();

    // Without a card the talk button is disabled, and Space must then send nothing.
    page.bar->updateState(nullptr);
    page.bar->setFocus();
    QTest::keyClick(page.bar, Qt::Key_Space);
    QCOMPARE(ids.size(), 0);

    auto card = startedCard(kInfrared);
    QVERIFY(card);
    // Showing the card opened another window, which may have taken the activation from the page,
    // so the page is activated again before the key is sent.
    QVERIFY(page.showActive());
    page.bar->updateState(card.get());
    page.bar->setFocus();
    QTest::keyClick(page.bar, Qt::Key_Space);
    QCOMPARE(ids.size(), 1);
    QCOMPARE(ids.at(0).at(0).toInt(), int(LiveTool::Talk));
    QCOMPARE(toasts(), before + 1);

    // Typing keeps its spaces.
    page.edit->setFocus();
    QTest::keyClick(page.edit, Qt::Key_Space);
    QCOMPARE(ids.size(), 1);
    QCOMPARE(page.edit->text(), QStringLiteral(" "));
}

void TestReviewToolBarsView::tourButtonOpensDialog()
{
    // The shell's factory runs the dialog; here one notes what it is asked.
    struct Recorder : TourDialogFactory
    {
        void editTour(SplitScreenMode mode, QWidget* parent) override { calls.append({int(mode), parent}); }
        QList<QPair<int, QWidget*>> calls;
    } recorder;
    ReviewToolBarsView bar;
    bar.setSplitMenuMode(SplitScreen_9);
    // With no factory installed, a click must pass without effect. The single recorded call below
    // then belongs to the second click.
    TourDialogFactory::install(nullptr);
    bar.tourButton()->click();
    TourDialogFactory::install(&recorder);
    bar.tourButton()->click();
    // The recorder is a local object, so it is uninstalled before the checks: a failing QCOMPARE
    // returns at once and would leave the factory pointing at a dead object.
    TourDialogFactory::install(nullptr);
    QCOMPARE(recorder.calls.size(), 1);
    QCOMPARE(recorder.calls.at(0).first, int(SplitScreen_9));
    QCOMPARE(recorder.calls.at(0).second, static_cast<QWidget*>(&bar));
}

QTEST_MAIN(TestReviewToolBarsView)
#include "tst_reviewtoolbarsview.moc"
