// The PTZ panel with real cards playing simcloud cameras: what the pad and the
// zoom control send, the digital zoom across two lenses, and answers that
// come after the panel or its card went away.
#include "LiveTestSupport.h"

#include "IconButton.h"
#include "PTZButton.h"
#include "PtzOperationWidget.h"
#include "ReviewSidebarView.h"
#include "win_device_config.h"

#include <QFile>
#include <QFrame>
#include <QPointer>
#include <QSlider>
#include <QTimer>

namespace {

// One account owns seven cameras, and each stands for a lens or motor arrangement that some row
// below names by its id. The focal values feed the checks: 2.8 and 8.0 on the two-lens camera give
// the zoom limit kMaxScale, and the 0.0 on PZ00000003 is the focal value that must keep the
// digital zoom off. Adding or removing a device also changes the count that initTestCase()
// compares.
const char* kPtzWorld = R"({
  "accounts": [{"userId": "u40000001", "mobile": "86-13700000004", "password": "Wardeye_2026", "nickName": "Ptz Owner"}],
  "groups": [{"id": "g1", "name": "Yard", "owner": "u40000001", "members": []}],
  "devices": [
    {"id": "PZ00000001", "owner": "u40000001", "group": "g1", "name": "Yard PTZ", "ptz": true},
    {"id": "PZ00000002", "owner": "u40000001", "group": "g1", "name": "Two Lenses",
     "cameras": [{"lenses": [{"id": 0, "name": "Wide", "focal": 2.8}, {"id": 1, "kind": 3, "name": "Tele", "focal": 8.0}]}]},
    {"id": "PZ00000003", "owner": "u40000001", "group": "g1", "name": "No Focal",
     "cameras": [{"lenses": [{"id": 0, "focal": 0.0}, {"id": 1, "kind": 3, "focal": 8.0}]}]},
    {"id": "PZ00000004", "owner": "u40000001", "group": "g1", "name": "Fixed Lens",
     "cameras": [{"lenses": [{"id": 0, "focal": 2.8}]}]},
    {"id": "PZ00000005", "owner": "u40000001", "group": "g1", "name": "Special Lens",
     "cameras": [{"lenses": [{"id": 0, "kind": 3, "focal": 6.0}]}]},
    {"id": "PZ00000006", "owner": "u40000001", "group": "g1", "name": "Zoom Motor",
     "cameras": [{"lenses": [{"id": 0, "focal": 4.0, "zoom": 3.0}]}]},
    {"id": "PZ00000007", "owner": "u40000001", "group": "g1", "name": "Offline PTZ", "ptz": true, "status": "offline"}
  ]
})";

constexpr const char* kPtzCam = "PZ00000001";
constexpr const char* kTwoLensCam = "PZ00000002";
constexpr const char* kNoFocalCam = "PZ00000003";
constexpr const char* kZoomMotorCam = "PZ00000006";
constexpr const char* kOfflineCam = "PZ00000007";
// The ratio of the two focal lengths that kPtzWorld gives the two-lens camera, 8.0 / 2.8, about
// 2.857. It is where the digital zoom of one lens ends and the other lens takes over, so it has to
// change together with those focal values.
constexpr double kMaxScale = 8.0 / 2.8;

// A filter for requestsSince(), so the order here does not matter. The order that the tests
// compare is that of the log.
const std::vector<std::string> kPtzRequests = {"ZJ_StartPeerPtz", "ZJ_StopPtzOption", "ZJ_SetPtzSelfCheck"};

// The log's requests after the first `from`, of the named functions only.
std::vector<SimcloudRequest> requestsSince(std::size_t from, const std::vector<std::string>& functions)
{
    // `from` counts entries of the whole log, not of the named functions. The tests pass 0 because
    // init() or their own simcloud_reset() has emptied the log first; a `from` past the end gives
    // an empty result.
    const std::vector<SimcloudRequest> all = simcloud_requests();
    std::vector<SimcloudRequest> picked;
    for (std::size_t i = from; i < all.size(); ++i) {
        if (std::find(functions.begin(), functions.end(), all[i].function) != functions.end())
            picked.push_back(all[i]);
    }
    return picked;
}

// Joins the function names with commas in log order, so one string comparison checks both which
// requests were sent and their sequence. No requests give an empty string, which compares equal to
// QString().
QString names(const std::vector<SimcloudRequest>& requests)
{
    QStringList list;
    for (const SimcloudRequest& r : requests)
        list << QString::fromStdString(r.function);
    return list.join(QLatin1Char(','));
}

// A shown card playing `deviceId`; null when the picture never came.
std::unique_ptr<ReviewPlayCardWidget> playingCard(const QString& deviceId)
{
    auto card = std::make_unique<ReviewPlayCardWidget>();
    card->resize(400, 300);
    card->show();
    // Either a refused device or a picture that does not come in time ends here, and the card is
    // destroyed on return. Callers check the pointer before they use it.
    if (!card->setPlayDevice(deviceId) || !waitVideo(card.get()))
        return nullptr;
    return card;
}

// The panel is shown before it is handed over because the tests ask zoomFrame()->isVisible(),
// which is false for a child of a hidden parent whatever the panel decided.
std::unique_ptr<PtzOperationWidget> shownPanel()
{
    auto panel = std::make_unique<PtzOperationWidget>();
    panel->resize(300, 700);
    panel->show();
    return panel;
}

// Where a pointer lands on `cell` of the pad: the middle cell lies under the
// centre button but for its corners.
QPoint cellPoint(PTZButton* pad, int cell)
{
    // Id 9 is the round centre button. It is not looked up among the pad's rectangles; the middle
    // of the whole pad hits it.
    if (cell == 9)
        return pad->rect().center();
    for (const PTZButton::ButtonRect& r : pad->buttonRects()) {
        // The centre of cell 4 would hit the button on top of it and give id 9, so its top left
        // corner is used instead. The other cells take their centre.
        if (r.id == cell)
            return cell == 4 ? r.rect.topLeft() : r.rect.center();
    }
    return QPoint();
}

// Moves the pointer onto the cell with no button down and then presses there. sendEvent() delivers
// the move before it returns, so the pad has handled the move by the time the press arrives.
void pressCell(PTZButton* pad, int cell)
{
    const QPoint at = cellPoint(pad, cell);
    QMouseEvent move(QEvent::MouseMove, at, pad->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pad, &move);
    QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, at);
}

// Releases at the point where pressCell() pressed, so press and release belong to the same cell.
void releaseCell(PTZButton* pad, int cell)
{
    QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, cellPoint(pad, cell));
}

// The view's scale before each zoom step of the panel, repeats folded.
class ScaleRecorder : public QObject
{
public:
    // Watches the panel but reads the view, and owns neither: the view has to live as long as the
    // filter is installed. The tests take the filter off before they judge `scales`, so later
    // timer events add nothing.
    ScaleRecorder(PtzOperationWidget* panel, PlayView* view) : m_view(view) { panel->installEventFilter(this); }

    QList<double> scales;

    bool eventFilter(QObject*, QEvent* event) override
    {
        // An event filter runs before the receiver's own handler, so the scale read here is the
        // one the coming step starts from. Timer events that change nothing, as during a lens
        // switch or at the limit, repeat the last value and are folded.
        if (event->type() == QEvent::Timer) {
            const double scale = m_view->getScale();
            if (scales.isEmpty() || !qFuzzyCompare(scales.last(), scale))
                scales << scale;
        }
        // False passes the event on to the panel. True would swallow its timer events and stop the
        // zoom being recorded.
        return false;
    }

private:
    PlayView* m_view;
};

// The scales a zoom passes through in steps of 0.2, ending on exactly `to`. steps(1.2, 2.857)
// gives 1.2, 1.4 and so on to 2.8, then 2.857: ten values, the last step being a short one.
QList<double> steps(double from, double to)
{
    QList<double> list;
    const double step = from < to ? 0.2 : -0.2;
    // Adding 0.2 repeatedly gathers rounding error. The 1e-9 margin keeps a sum that lands just
    // short of `to` from being listed beside `to` itself.
    for (double s = from; from < to ? s < to - 1e-9 : s > to + 1e-9; s += step)
        list << s;
    list << to;
    return list;
}

// The recorded scales come from a float, the expected ones are summed in double, so they are
// compared within 1e-4 and not for equality. A missing or extra step shows as a different size.
bool sameScales(const QList<double>& actual, const QList<double>& expected)
{
    if (actual.size() != expected.size())
        return false;
    for (int i = 0; i < actual.size(); ++i) {
        if (std::abs(actual[i] - expected[i]) > 1e-4)
            return false;
    }
    return true;
}

QString scaleText(const QList<double>& list)
{
    QStringList parts;
    for (double s : list)
        parts << QString::number(s, 'f', 3);
    return parts.join(QLatin1Char(' '));
}

} // namespace

// The cases share one login and one simulated cloud. init() gives each of them an empty request
// log, but the lens a camera stands on outlives a case, which is why the two-lens cases begin with
// resetLens(). Cards and panels are locals of each case; the panel is created after the card it is
// given, so it goes first unless a case destroys one of them early on purpose.
class TestPtzOperationWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void padPressAndRelease_data();
    void padPressAndRelease();
    void pressNeedsAPlayingCardOutOfTour_data();
    void pressNeedsAPlayingCardOutOfTour();
    void zoomControlFollowsTheLenses_data();
    void zoomControlFollowsTheLenses();
    void zoomMotorStartsAndStops();
    void twoLensZoomSwitchesLensAtItsEnds();
    void unansweredSwitchUnblocksAfterTheGuard();
    void cardChangeEndsTheZoom();
    void answerAfterThePanelDiedTouchesNothing_data();
    void answerAfterThePanelDiedTouchesNothing();
    void sidebarShowsAndClosesThePanel();

private:
    void resetLens(const char* deviceId);

    std::unique_ptr<ModelSession> m_session;
};

void TestPtzOperationWidget::initTestCase()
{
    // The session object exists before the login and stays until cleanupTestCase(), so cards and
    // panels live inside it.
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginWorld(kPtzWorld, QStringLiteral("13700000004")));
    QCOMPARE(DeviceManager::getInstance()->getDeviceInfoList().size(), 7);
}

void TestPtzOperationWidget::cleanupTestCase()
{
    m_session.reset();
}

// Draining comes first: work still queued from the previous case would otherwise write its
// requests into the log just emptied and spoil the next counts.
void TestPtzOperationWidget::init()
{
    QVERIFY(ModelSession::drain());
    simcloud_reset();
}

// Brings the camera back to lens 0 and waits until the application knows it. The checks in here
// return from this helper alone; after a failure the calling test is marked failed but goes on
// running.
void TestPtzOperationWidget::resetLens(const char* deviceId)
{
    if (win_getCurrentLensId(deviceId, 0) == 0)
        return;
    bool done = false;
    // The answer is passed on through GuiThread, so `done` is set on the same thread that polls it
    // below.
    QVERIFY(win_switchCameraLensLenId(
        deviceId, 0, WCallbackInterface<int>([&done](WCallback<int>) { GuiThread::post([&done] { done = true; }); })));
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    // The answer by itself is not enough: the next zoom starts from the lens id the application
    // holds, so this waits until that reads 0 too.
    QTRY_COMPARE_WITH_TIMEOUT(win_getCurrentLensId(deviceId, 0), 0, 10000);
}

void TestPtzOperationWidget::padPressAndRelease_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("code");
    // What reaches the camera from the press to the release. The library stops
    // any movement before a step.
    QTest::addColumn<QString>("sent");
    // The first two names belong to the press, the last stop to the release. The four directions
    // use different speeds, 1, 4, 7 and 10, so a fixed speed in the request could not pass.
    const QString step = QStringLiteral("ZJ_StopPtzOption,ZJ_StartPeerPtz,ZJ_StopPtzOption");
    QTest::newRow("up") << 1 << 1 << 1 << step;
    QTest::newRow("down") << 7 << 4 << 2 << step;
    QTest::newRow("left") << 3 << 7 << 3 << step;
    QTest::newRow("right") << 5 << 10 << 4 << step;
    // The corners have no direction: the press sends nothing and the one stop comes from the
    // release. Code 0 tells the test that there is no step request to look into.
    for (int corner : {0, 2, 6, 8})
        QTest::addRow("corner %d", corner) << corner << 5 << 0 << QStringLiteral("ZJ_StopPtzOption");
    QTest::newRow("middle cell") << 4 << 5 << 0 << QStringLiteral("ZJ_StopPtzOption");
    // The centre button starts a self check where the directions start a step, and no stop
    // precedes it. Its release still sends the stop.
    QTest::newRow("centre") << 9 << 5 << 0 << QStringLiteral("ZJ_SetPtzSelfCheck,ZJ_StopPtzOption");
}

void TestPtzOperationWidget::padPressAndRelease()
{
    QFETCH(int, cell);
    QFETCH(int, speed);
    QFETCH(int, code);
    QFETCH(QString, sent);
    auto card = playingCard(kPtzCam);
    QVERIFY(card);
    auto panel = shownPanel();
    panel->setCurPlayCardWidget(card.get());
    panel->sensitivitySlider()->setValue(speed);

    pressCell(panel->pad(), cell);
    QCOMPARE(panel->pad()->pressedId(), cell);
    QVERIFY(ModelSession::drain());
    // Taken between press and release, so that comparing its size with the full list below tells
    // which of the two sent what.
    const auto pressed = requestsSince(0, kPtzRequests);
    releaseCell(panel->pad(), cell);
    QVERIFY(ModelSession::drain());
    const auto all = requestsSince(0, kPtzRequests);
    QCOMPARE(names(all), sent);
    // The press sent all but the last stop.
    QCOMPARE(pressed.size() + 1, all.size());
    for (const SimcloudRequest& r : all)
        QCOMPARE(r.args.at(1), std::string(kPtzCam));
    if (code != 0) {
        // Index 1 is the ZJ_StartPeerPtz between the two stops. It is sure to exist, because a
        // mismatch in the name comparison above would already have ended the test.
        const SimcloudRequest& stepRequest = all.at(1);
        QCOMPARE(stepRequest.args.at(2), std::to_string(code));
        QCOMPARE(stepRequest.args.at(3), std::string("360"));
        QCOMPARE(stepRequest.args.at(4), std::to_string(speed));
    }
}

// The press must send nothing in any of these states. The release differs: it sends a stop once
// the card has a device, even one that is offline or in a tour, and nothing when there is no
// device to address.
void TestPtzOperationWidget::pressNeedsAPlayingCardOutOfTour_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("stopOnRelease");
    QTest::newRow("no card") << "none" << false;
    QTest::newRow("card without a device") << "empty" << false;
    QTest::newRow("device not playing") << "offline" << true;
    QTest::newRow("card in a tour") << "tour" << true;
}

void TestPtzOperationWidget::pressNeedsAPlayingCardOutOfTour()
{
    QFETCH(QString, state);
    QFETCH(bool, stopOnRelease);
    std::unique_ptr<ReviewPlayCardWidget> card;
    if (state == QLatin1String("tour")) {
        card = playingCard(kPtzCam);
        QVERIFY(card);
        // The tour starts after the picture has come, so the tour itself is what holds the press
        // back and not a card that does not play yet.
        card->startTour();
    } else if (state != QLatin1String("none")) {
        card = std::make_unique<ReviewPlayCardWidget>();
        card->resize(400, 300);
        card->show();
        if (state == QLatin1String("offline"))
            QVERIFY(card->setPlayDevice(kOfflineCam));
    }
    auto panel = shownPanel();
    panel->setCurPlayCardWidget(card.get());

    // Cell 1 would send a step and cell 9 a self check, so both kinds of press are covered. The
    // log is emptied after each, or the stop of the first would count against the second.
    for (int cell : {1, 9}) {
        pressCell(panel->pad(), cell);
        QVERIFY(ModelSession::drain());
        QCOMPARE(names(requestsSince(0, kPtzRequests)), QString());
        releaseCell(panel->pad(), cell);
        QVERIFY(ModelSession::drain());
        QCOMPARE(names(requestsSince(0, kPtzRequests)), stopOnRelease ? QStringLiteral("ZJ_StopPtzOption") : QString());
        simcloud_reset();
    }
    // The handlers are called directly since the zoom control need not be visible in these states.
    // They have to refuse by themselves and not rely on a hidden button.
    panel->onFocalEnlargeBtnPressed();
    QVERIFY(!panel->isZooming());
    panel->onFocalEnlargeBtnReleased();
    QVERIFY(ModelSession::drain());
    QVERIFY(requestsSince(0, {"ZJ_SetLenFocalLenth", "ZJ_SwitchPeerCamLen"}).empty());
}

// The control shows for a lens with a zoom motor or for two lenses that both have a focal value. A
// single lens without a motor does not earn it, whatever its kind, and a tour hides it even for a
// camera that would qualify.
void TestPtzOperationWidget::zoomControlFollowsTheLenses_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<bool>("tour");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no lens list") << kPtzCam << false << false;
    QTest::newRow("one plain lens") << "PZ00000004" << false << false;
    QTest::newRow("one lens of the special kind") << "PZ00000005" << false << false;
    QTest::newRow("zoom motor") << kZoomMotorCam << false << true;
    QTest::newRow("two lenses") << kTwoLensCam << false << true;
    QTest::newRow("two lenses in a tour") << kTwoLensCam << true << false;
    QTest::newRow("two lenses, one without a focal value") << kNoFocalCam << false << false;
}

void TestPtzOperationWidget::zoomControlFollowsTheLenses()
{
    QFETCH(QString, deviceId);
    QFETCH(bool, tour);
    QFETCH(bool, shown);
    auto card = playingCard(deviceId);
    QVERIFY(card);
    if (tour)
        card->startTour();
    auto panel = shownPanel();
    panel->setCurPlayCardWidget(card.get());
    QCOMPARE(panel->zoomFrame()->isVisible(), shown);
    // Taking the card away hides the control again, which matters for the two rows in which it was
    // shown.
    panel->setCurPlayCardWidget(nullptr);
    QVERIFY(!panel->zoomFrame()->isVisible());
}

void TestPtzOperationWidget::zoomMotorStartsAndStops()
{
    auto card = playingCard(kZoomMotorCam);
    QVERIFY(card);
    auto panel = shownPanel();
    panel->setCurPlayCardWidget(card.get());
    QTest::mousePress(panel->enlargeButton(), Qt::LeftButton);
    QTest::mouseRelease(panel->enlargeButton(), Qt::LeftButton);
    QTest::mousePress(panel->lessenButton(), Qt::LeftButton);
    QTest::mouseRelease(panel->lessenButton(), Qt::LeftButton);
    QVERIFY(ModelSession::drain());
    const auto sent = requestsSince(0, {"ZJ_SetLenFocalLenth"});
    // Camera, value, action, direction: start and stop in each direction.
    QCOMPARE(sent.size(), std::size_t(4));
    // Action 1 starts and 0 stops; direction 1 enlarges and 2 lessens. The stop repeats the
    // direction of its start. These are arguments 2 to 5 of each request.
    const std::vector<std::vector<std::string>> expected = {{"0", "0", "1", "1"},
                                                            {"0", "0", "0", "1"},
                                                            {"0", "0", "1", "2"},
                                                            {"0", "0", "0", "2"}};
    for (std::size_t i = 0; i < sent.size(); ++i)
        QCOMPARE(std::vector<std::string>(sent[i].args.begin() + 2, sent[i].args.begin() + 6), expected[i]);
    // The motor changes the picture in the camera. The digital zoom must not start beside it, so
    // the view stays at 1.0.
    QVERIFY(!panel->isZooming());
    QCOMPARE(card->getPlayView()->getScale(), 1.0f);
}

void TestPtzOperationWidget::twoLensZoomSwitchesLensAtItsEnds()
{
    resetLens(kTwoLensCam);
    auto card = playingCard(kTwoLensCam);
    QVERIFY(card);
    PlayView* view = card->getPlayView();
    auto panel = shownPanel();
    panel->setCurPlayCardWidget(card.get());

    // Enlarge: up the wide lens, switch to the telephoto at scale 1.0, and up
    // again to the lenses' ratio.
    ScaleRecorder up(panel.get(), view);
    QTest::mousePress(panel->enlargeButton(), Qt::LeftButton);
    QVERIFY(panel->isZooming());
    QCOMPARE(panel->maximumScale(), kMaxScale);
    // The scale alone would not do: it already reaches the maximum at the end of the wide lens.
    // Together with lens index 1 and no pending switch it means the end of the second run.
    QTRY_VERIFY_WITH_TIMEOUT(panel->currentLensIndex() == 1 && !panel->isSwitchingLens()
                                 && std::abs(view->getScale() - kMaxScale) < 1e-4,
                             20000);
    // Held at the limit: deliberately a pause in which the scale must stay.
    QTest::qWait(250);
    QTest::mouseRelease(panel->enlargeButton(), Qt::LeftButton);
    QVERIFY(!panel->isZooming());
    panel->removeEventFilter(&up);
    // The press itself takes the first step, from 1.0 to 1.2, so the first timer event sees 1.2.
    // The wide lens goes on to 2.857; after the switch the view restarts at 1.0 and climbs to
    // 2.857 again, which makes 10 + 11 values.
    QList<double> expected = steps(1.2, kMaxScale) + steps(1.0, kMaxScale);
    QVERIFY2(sameScales(up.scales, expected), qPrintable(scaleText(up.scales)));
    auto switched = requestsSince(0, {"ZJ_SwitchPeerCamLen"});
    // One request for the whole hold: neither the steps during the switch nor the pause at the
    // limit may ask again.
    QCOMPARE(switched.size(), std::size_t(1));
    QCOMPARE(switched[0].args.at(2), std::string("1"));
    QCOMPARE(win_getCurrentLensId(kTwoLensCam, 0), 1);

    // Lessen: down the telephoto, back to the wide lens at the ratio, and down
    // to 1.0, where it stays.
    simcloud_reset();
    ScaleRecorder down(panel.get(), view);
    QTest::mousePress(panel->lessenButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        panel->currentLensIndex() == 0 && !panel->isSwitchingLens() && std::abs(view->getScale() - 1.0) < 1e-4, 20000);
    // Held at the limit: deliberately a pause in which the scale must stay.
    QTest::qWait(250);
    QTest::mouseRelease(panel->lessenButton(), Qt::LeftButton);
    panel->removeEventFilter(&down);
    // The mirror of the way up: the press steps from 2.857 to 2.657 before the first timer event,
    // the telephoto runs down to 1.0, and the wide lens begins at 2.857 and runs down to 1.0.
    expected = steps(kMaxScale - 0.2, 1.0) + steps(kMaxScale, 1.0);
    QVERIFY2(sameScales(down.scales, expected), qPrintable(scaleText(down.scales)));
    switched = requestsSince(0, {"ZJ_SwitchPeerCamLen"});
    QCOMPARE(switched.size(), std::size_t(1));
    QCOMPARE(switched[0].args.at(2), std::string("0"));
    QCOMPARE(win_getCurrentLensId(kTwoLensCam, 0), 0);
}

void TestPtzOperationWidget::unansweredSwitchUnblocksAfterTheGuard()
{
    resetLens(kTwoLensCam);
    auto card = playingCard(kTwoLensCam);
    QVERIFY(card);
    PlayView* view = card->getPlayView();
    // Past the ratio: the first step switches lens.
    view->setScale(3.0f);
    auto panel = shownPanel();
    panel->setCurPlayCardWidget(card.get());

    // This has to stand before the press, since with the view at 3.0, above the ratio of 2.857,
    // the press itself sends the switch.
    simcloud_drop_next("ZJ_SwitchPeerCamLen");
    panel->onFocalEnlargeBtnPressed();
    QVERIFY(panel->isSwitchingLens());
    // The index already names the new lens while the answer is outstanding; isSwitchingLens() is
    // what tells the two states apart.
    QCOMPARE(panel->currentLensIndex(), 1);
    // No answer: the steps are skipped and the view keeps its scale (a
    // deliberate pause over several zoom steps).
    QTest::qWait(400);
    QVERIFY(panel->isSwitchingLens());
    QCOMPARE(view->getScale(), 3.0f);
    QTimer* guard = nullptr;
    // The panel has other timers too, so the guard is recognised by being active with the interval
    // kSwitchGuardMs.
    for (QTimer* timer : panel->findChildren<QTimer*>()) {
        if (timer->isActive() && timer->interval() == PtzOperationWidget::kSwitchGuardMs)
            guard = timer;
    }
    QVERIFY(guard);
    QVERIFY(guard->isSingleShot());
    // The guard's 3 s run out: the steps go on from 1.0 on the new lens.
    panel->onSwitchLensTimeout();
    QVERIFY(!panel->isSwitchingLens());
    QVERIFY(!guard->isActive());
    QCOMPARE(view->getScale(), 1.0f);
    // The button still counts as held, so the zoom goes on by itself. 1.1 lies between the restart
    // at 1.0 and the first step to 1.2, so one step is enough to pass.
    QTRY_VERIFY_WITH_TIMEOUT(view->getScale() > 1.1f, 5000);
    panel->onFocalEnlargeBtnReleased();
}

void TestPtzOperationWidget::cardChangeEndsTheZoom()
{
    resetLens(kTwoLensCam);
    auto card = playingCard(kTwoLensCam);
    QVERIFY(card);
    auto other = playingCard(kNoFocalCam);
    QVERIFY(other);
    auto panel = shownPanel();
    panel->setCurPlayCardWidget(card.get());

    // A zoom under way, then a lens switch under way: the new card gets
    // neither, and a late switch answer does not reach its view.
    panel->onFocalEnlargeBtnPressed();
    QVERIFY(panel->isZooming());
    panel->setCurPlayCardWidget(other.get());
    QVERIFY(!panel->isZooming());
    // Above the ratio, so the next press goes straight into a lens switch. The 300 ms delay then
    // leaves it open while the card changes.
    card->getPlayView()->setScale(3.0f);
    panel->setCurPlayCardWidget(card.get());
    simcloud_delay_next("ZJ_SwitchPeerCamLen", 300);
    panel->onFocalEnlargeBtnPressed();
    QVERIFY(panel->isSwitchingLens());
    // 1.6 is a marker: a late answer applied to this view would set 1.0, and a further step would
    // move it by 0.2. Either would show.
    other->getPlayView()->setScale(1.6f);
    panel->setCurPlayCardWidget(other.get());
    QVERIFY(!panel->isZooming());
    QVERIFY(!panel->isSwitchingLens());
    QVERIFY(ModelSession::drain());
    // Deliberately a pause: no step of the old card may reach the new one.
    QTest::qWait(150);
    QCOMPARE(other->getPlayView()->getScale(), 1.6f);

    // A lens value of 0: no digital zoom, no scale out of a division by 0.
    panel->onFocalEnlargeBtnPressed();
    QVERIFY(!panel->isZooming());
    QCOMPARE(other->getPlayView()->getScale(), 1.6f);
    panel->onFocalEnlargeBtnReleased();

    // A card destroyed while set leaves the panel without a card.
    panel->setCurPlayCardWidget(card.get());
    panel->onFocalEnlargeBtnPressed();
    card.reset();
    // Deliberately a pause: the zoom steps that follow find no card.
    QTest::qWait(250);
    QCOMPARE(panel->curPlayCardWidget(), nullptr);
    // Empties the log after the card has gone, so whatever is found below was sent by a panel
    // without a card.
    simcloud_reset();
    pressCell(panel->pad(), 1);
    releaseCell(panel->pad(), 1);
    panel->onFocalEnlargeBtnReleased();
    panel->onSwitchLensTimeout();
    QVERIFY(ModelSession::drain());
    std::vector<std::string> panelRequests = kPtzRequests;
    panelRequests.insert(panelRequests.end(), {"ZJ_SetLenFocalLenth", "ZJ_SwitchPeerCamLen", "ZJ_GetPeerPtzStatus"});
    QCOMPARE(names(requestsSince(0, panelRequests)), QString());
    // The switch sent above may have moved the camera to the telephoto, and that would carry over
    // into later cases.
    resetLens(kTwoLensCam);
}

void TestPtzOperationWidget::answerAfterThePanelDiedTouchesNothing_data()
{
    QTest::addColumn<QString>("function");
    QTest::newRow("step") << "ZJ_StartPeerPtz";
    QTest::newRow("lens switch") << "ZJ_SwitchPeerCamLen";
}

void TestPtzOperationWidget::answerAfterThePanelDiedTouchesNothing()
{
    QFETCH(QString, function);
    resetLens(kTwoLensCam);
    const bool lens = function == QLatin1String("ZJ_SwitchPeerCamLen");
    auto card = playingCard(lens ? kTwoLensCam : kPtzCam);
    QVERIFY(card);
    auto panel = shownPanel();
    panel->setCurPlayCardWidget(card.get());
    // The delay has to be set before the request goes out, and it is long enough for the panel to
    // be destroyed while the answer is pending.
    simcloud_delay_next(function.toStdString(), 400);
    if (function == QLatin1String("ZJ_StartPeerPtz")) {
        pressCell(panel->pad(), 5);
    } else if (lens) {
        card->getPlayView()->setScale(3.0f);
        panel->onFocalEnlargeBtnPressed();
        QVERIFY(panel->isSwitchingLens());
    }
    // Proves that the request is under way. Without it the case would pass even if nothing had
    // been sent and no answer could come late.
    QCOMPARE(requestsSince(0, {function.toStdString()}).size(), std::size_t(1));
    panel.reset();
    // Deliberately past the delayed answer, which lands after the panel.
    QTest::qWait(600);
    QVERIFY(ModelSession::drain());
    if (lens) {
        // An answer that was still handled would have set the view to 1.0. The card outlives the
        // panel here, so its scale can be checked.
        QCOMPARE(card->getPlayView()->getScale(), 3.0f);
        resetLens(kTwoLensCam);
    }
}

void TestPtzOperationWidget::sidebarShowsAndClosesThePanel()
{
    auto card = playingCard(kPtzCam);
    QVERIFY(card);
    ReviewSidebarView sidebar;
    sidebar.resize(ReviewSidebarView::kWidth, 700);
    sidebar.show();
    PtzOperationWidget* panel = sidebar.ptzWidget();
    QVERIFY(panel);
    QVERIFY(!sidebar.isPtzMode());
    // The card is set while the panel is not the current mode and must reach it all the same, so
    // that showPtz() finds it in place.
    sidebar.setCurPlayCardWidget(card.get());
    QCOMPARE(panel->curPlayCardWidget(), card.get());
    sidebar.showPtz();
    QVERIFY(sidebar.isPtzMode());
    QVERIFY(panel->isVisible());
    sidebar.showPtz();
    QCOMPARE(sidebar.ptzWidget(), panel);
    // Emitted by the test in place of a click: what is checked is the sidebar's reaction, which
    // leaves PTZ mode and returns to the first tab.
    emit panel->sendClosePtz();
    QVERIFY(!sidebar.isPtzMode());
    QCOMPARE(sidebar.currentTab(), 0);
    sidebar.setCurPlayCardWidget(nullptr);
    QCOMPARE(panel->curPlayCardWidget(), nullptr);
}

QTEST_MAIN(TestPtzOperationWidget)
#include "tst_ptzoperationwidget.moc"
