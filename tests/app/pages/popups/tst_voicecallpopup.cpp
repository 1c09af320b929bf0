// The voice-call pop-up with calls from simcloud's demo doorbell: ringing,
// refusal at the ring timer, a taken call playing and talking, one call in
// conversation at a time, and a card or the session going mid-call.
#include "PageSession.h"
#include "BaseListWidget.h"
#include "IconButton.h"
#include "IconLabel.h"
#include "MediaTestSupport.h"
#include "MsgTipToast.h"
#include "PlayController.h"
#include "VoiceCallItemWidget.h"
#include "VoiceCallPopup.h"
#include "VoiceCallToolButton.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

namespace {

constexpr const char* kDoorbell = "WDP0000007"; // Side Gate
constexpr const char* kFrontDoorBell = "WDP0000001";

// Gives the whole list simcloud holds for the device, in order. In these tests an accepted call
// adds 1, and a hang-up or a call that ends unanswered adds 0, so a call taken and then ended
// reads {1, 0}. Callers drain the session first, so that answers still on their way are counted.
std::vector<int> answers(const char* deviceId)
{
    return simcloud_call_answers(deviceId);
}

// Searches the top-level widgets, since the toast is not looked up through the pop-up. Both
// visibility and the exact text must match, so a hidden toast left from earlier does not count.
bool toastShown(const QString& text)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* toast = qobject_cast<MsgTipToast*>(widget);
        if (toast && toast->isVisible() && toast->text() == text)
            return true;
    }
    return false;
}

} // namespace

// The sound server and the session last for the whole run, while each test gets its own window and
// pop-up. A test rings a device, works the card that appears, drains the session and then compares
// the answers the device received.
class TestVoiceCallPopup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void callRingsAndIsRefusedWhenTheTimerEnds();
    void acceptedCallPlaysWithSoundAndTalk();
    void secondAcceptIsRefusedUntilTheFirstEnds();
    void refusedAnswerStillEndsUnansweredInItsTime();
    void devicePictureReplacesThePlaceholder();
    void cardDestroyedInConversationEndsTheCall();
    void endingAllCallsHangsUpEveryCard();
    void signingOutDuringAConversation();

private:
    // Rings the device through a call notice from simcloud, as the main
    // window routes it.
    VoiceCallItemWidget* ring(const char* deviceId, int eventType = 100100);

    PulseServer m_pulse;
    PageSession m_session;
    // Owns the pop-up and, through it, the cards; resetting it in mid-test is how a test destroys
    // them all.
    std::unique_ptr<QWidget> m_window;
    // A child of m_window, so it dangles once the window is reset, until init() makes the next
    // one.
    VoiceCallPopup* m_popup = nullptr;
};

void TestVoiceCallPopup::initTestCase()
{
    // The server first: the toolkit's sound plugin connects on first use.
    QVERIFY(m_pulse.start());
    QVERIFY(m_session.start());
    QVERIFY(DeviceManager::getInstance()->exist(kDoorbell));
}

void TestVoiceCallPopup::cleanupTestCase()
{
    // Tears down in the reverse order of the start: widgets, then session, then sound server. The
    // window is normally gone already after cleanup(), and resetting an empty pointer does
    // nothing.
    m_window.reset();
    m_session.stop();
    m_pulse.stop();
}

void TestVoiceCallPopup::init()
{
    // Repeated for each test because signingOutDuringAConversation() logs out and clears the
    // device table.
    QVERIFY(ModelSession::loginDemo());
    // The tests compare complete answer lists, so nothing recorded in one test may carry over to
    // the next.
    simcloud_reset();
    m_window = std::make_unique<QWidget>();
    // The position check in callRingsAndIsRefusedWhenTheTimerEnds() is worked out from this size
    // and the pop-up's width of 418; change them together.
    m_window->resize(1200, 900);
    m_window->show();
    m_popup = new VoiceCallPopup(m_window.get());
    m_popup->setFixedWidth(418);
    m_popup->hide();
    // The pop-up is the context object, so the connection ends with it. SdkManager outlives each
    // test; without that context, old connections would pile up and add a card again for every
    // earlier test.
    connect(SdkManager::getInstance(), &SdkManager::sendDeviceEventNotice, m_popup,
            [this](const QString& deviceId, const win::DeviceEventInfo& notice) {
                if (notice.eventType == 100100 || notice.eventType == 103401 || notice.eventType == 103700) {
                    m_popup->addVoiceCall(deviceId);
                    // Placed again after each notice, because the pop-up's height grows with the
                    // number of cards and its position is measured from the bottom edge.
                    m_popup->updatePos();
                }
            });
}

void TestVoiceCallPopup::cleanup()
{
    // The window goes before the drain, so that whatever the destroyed cards still send is
    // finished before the next test starts.
    m_window.reset();
    QVERIFY(ModelSession::drain());
}

// Returns null when the event cannot be fired or no card appears within 10 seconds. If the device
// already has a card, the wait ends at once, possibly before the new notice has arrived.
VoiceCallItemWidget* TestVoiceCallPopup::ring(const char* deviceId, int eventType)
{
    if (!simcloud_fire_event(deviceId, eventType))
        return nullptr;
    if (!QTest::qWaitFor([&] { return m_popup->callItem(deviceId) != nullptr; }, 10000))
        return nullptr;
    return m_popup->callItem(deviceId);
}

void TestVoiceCallPopup::callRingsAndIsRefusedWhenTheTimerEnds()
{
    VoiceCallItemWidget* card = ring(kDoorbell);
    QVERIFY(card);
    QVERIFY(m_popup->isVisible());
    QVERIFY(card->isRinging());
    QVERIFY(card->acceptButton()->isFlickering());
    QVERIFY(card->soundButton()->isHidden());
    QVERIFY(card->talkButton()->isHidden());
    QVERIFY(!card->player());
    QCOMPARE(card->nameText(), QStringLiteral("Side Gate"));
    QCOMPARE(card->height(), 254);
    // 20 px from the right edge and 60 px from the bottom: with one card the pop-up is 282 high,
    // which gives (762, 558).
    QCOMPARE(m_popup->pos(), QPoint(1200 - 418 - 20, 900 - m_popup->height() - 60));

    // The same call again, of another kind: still one card.
    QVERIFY(ring(kDoorbell, 103700) == card);
    // ring() found the existing card without waiting, so the second notice must be worked off
    // before the count means anything.
    QVERIFY(ModelSession::drain());
    QCOMPARE(m_popup->listWidget()->count(), 1);

    // The card leaves the list at once but may be deleted later from the event loop; the guard
    // turns null when that happens.
    QPointer<VoiceCallItemWidget> guard(card);
    // Calls the timer's slot directly instead of waiting out the ring time.
    card->onTimeout();
    QVERIFY(!m_popup->callItem(kDoorbell));
    QVERIFY(m_popup->isHidden());
    QTRY_VERIFY(!guard);
    QVERIFY(ModelSession::drain());
    // One answer only, although the device rang twice.
    QCOMPARE(answers(kDoorbell), (std::vector<int> {0}));
}

void TestVoiceCallPopup::acceptedCallPlaysWithSoundAndTalk()
{
    VoiceCallItemWidget* card = ring(kDoorbell, 103401);
    QVERIFY(card);
    QTest::mouseClick(card->acceptButton(), Qt::LeftButton);
    QCOMPARE(m_popup->currentCall(), QString::fromLatin1(kDoorbell));
    QVERIFY(!card->isRinging());
    PlayController* player = card->player();
    QVERIFY(player);
    // The player exists as soon as the click returns, but its first picture arrives later, so this
    // has to wait.
    QTRY_VERIFY_WITH_TIMEOUT(player->getView()->currentFrame(), 10000);
    QVERIFY(card->pictureLabel()->isHidden());
    QVERIFY(player->getVoiceState());
    QVERIFY(player->getTalkState());
    QVERIFY(card->acceptButton()->isHidden());
    QVERIFY(!card->acceptButton()->isFlickering());
    QVERIFY(!card->soundButton()->isHidden());
    QVERIFY(!card->talkButton()->isHidden());
    // The talk button is checked when talking is off, so an unchecked button goes with an open
    // intercom and a tip that offers to close it.
    QVERIFY(!card->talkButton()->isChecked());
    QCOMPARE(card->talkButton()->toolTip(), QStringLiteral("Close Intercom"));
    QVERIFY(ModelSession::drain());
    QCOMPARE(answers(kDoorbell), (std::vector<int> {1}));

    // Mute and talk follow their buttons.
    QTest::mouseClick(card->soundButton(), Qt::LeftButton);
    QVERIFY(!player->getVoiceState());
    QCOMPARE(card->soundButton()->toolTip(), QStringLiteral("Unmute"));
    QTest::mouseClick(card->soundButton(), Qt::LeftButton);
    QVERIFY(player->getVoiceState());
    QCOMPARE(card->soundButton()->toolTip(), QStringLiteral("Mute"));
    QTest::mouseClick(card->talkButton(), Qt::LeftButton);
    QVERIFY(!player->getTalkState());
    QVERIFY(card->talkButton()->isChecked());
    QCOMPARE(card->talkButton()->toolTip(), QStringLiteral("Open Intercom"));
    QTest::mouseClick(card->talkButton(), Qt::LeftButton);
    QVERIFY(player->getTalkState());
    QVERIFY(!card->talkButton()->isChecked());

    // Hang-up ends it: refused to the device, player gone, pop-up hidden.
    QTest::mouseClick(card->closeButton(), Qt::LeftButton);
    QVERIFY(m_popup->currentCall().isEmpty());
    QVERIFY(m_popup->isHidden());
    QVERIFY(ModelSession::drain());
    QCOMPARE(answers(kDoorbell), (std::vector<int> {1, 0}));
}

void TestVoiceCallPopup::secondAcceptIsRefusedUntilTheFirstEnds()
{
    VoiceCallItemWidget* first = ring(kDoorbell);
    VoiceCallItemWidget* second = ring(kFrontDoorBell, 103401);
    QVERIFY(first && second);
    QCOMPARE(m_popup->listWidget()->count(), 2);
    // Newest on top.
    QCOMPARE(m_popup->listWidget()->item(0)->data(Qt::UserRole).toString(), QString::fromLatin1(kFrontDoorBell));
    // Each card takes 278 px, its own 254 plus 24, and the list adds 4 once: 560 for two cards.
    QCOMPARE(m_popup->height(), 2 * 278 + 4);

    first->onAcceptBtnClicked();
    QVERIFY(first->player());
    second->onAcceptBtnClicked();
    QVERIFY(toastShown(QStringLiteral("Please end the current call first")));
    QVERIFY(!second->player());
    QCOMPARE(m_popup->currentCall(), QString::fromLatin1(kDoorbell));
    // It still rings, flashing, on its own time.
    QVERIFY(second->isRinging());
    QVERIFY(second->acceptButton()->isFlickering());
    QCOMPARE(m_popup->listWidget()->count(), 2);

    first->onCloseBtnClicked();
    QCOMPARE(m_popup->listWidget()->count(), 1);
    QCOMPARE(m_popup->height(), 278 + 4);
    second->onAcceptBtnClicked();
    QCOMPARE(m_popup->currentCall(), QString::fromLatin1(kFrontDoorBell));
    QVERIFY(second->player());
    second->onCloseBtnClicked();
    QVERIFY(ModelSession::drain());
    QCOMPARE(answers(kDoorbell), (std::vector<int> {1, 0}));
    // A single 1: the accept refused earlier sent nothing to this device.
    QCOMPARE(answers(kFrontDoorBell), (std::vector<int> {1, 0}));
}

// A call whose answer was refused while another call was open rings on:
// left alone, it ends unanswered in its ring time and the device hears so.
void TestVoiceCallPopup::refusedAnswerStillEndsUnansweredInItsTime()
{
    VoiceCallItemWidget::setRingTime(1500);
    // Runs even when a failed check returns early, so the short ring time does not reach later
    // tests.
    const auto usualRing = qScopeGuard([] { VoiceCallItemWidget::setRingTime(0); });
    VoiceCallItemWidget* first = ring(kDoorbell);
    // This card is deleted while the test waits, so a plain pointer would dangle.
    QPointer<VoiceCallItemWidget> second = ring(kFrontDoorBell, 103401);
    QVERIFY(first && second);
    first->onAcceptBtnClicked();
    QVERIFY(first->player());
    second->onAcceptBtnClicked();
    QVERIFY(toastShown(QStringLiteral("Please end the current call first")));
    QVERIFY(second->isRinging());
    first->onCloseBtnClicked();
    QTRY_VERIFY_WITH_TIMEOUT(!m_popup->callItem(kFrontDoorBell), 5000);
    QVERIFY(m_popup->isHidden());
    QTRY_VERIFY(!second);
    QVERIFY(ModelSession::drain());
    QCOMPARE(answers(kDoorbell), (std::vector<int> {1, 0}));
    QCOMPARE(answers(kFrontDoorBell), (std::vector<int> {0}));
}

void TestVoiceCallPopup::devicePictureReplacesThePlaceholder()
{
    VoiceCallItemWidget* card = ring(kDoorbell);
    QVERIFY(card);
    QPixmap picture(64, 36);
    picture.fill(QColor(10, 200, 30));
    DeviceManager::getInstance()->setAliveImage(kDoorbell, picture);
    // The picture is one plain colour, so the centre pixel keeps its exact value however the label
    // scales it. Polled, because the label may be updated later.
    QTRY_COMPARE(card->pictureLabel()->grab().toImage().pixelColor(card->pictureLabel()->rect().center()),
                 QColor(10, 200, 30));
}

void TestVoiceCallPopup::cardDestroyedInConversationEndsTheCall()
{
    VoiceCallItemWidget* ringing = ring(kFrontDoorBell);
    VoiceCallItemWidget* card = ring(kDoorbell);
    QVERIFY(card && ringing);
    card->onAcceptBtnClicked();
    // Waits for a real picture, so that the stream is known to be open and the final count of 0
    // shows that it was closed.
    QTRY_VERIFY_WITH_TIMEOUT(card->player()->getView()->currentFrame(), 10000);
    // The main window goes with its pop-ups while the call is on.
    m_window.reset();
    QVERIFY(ModelSession::drain());
    QCOMPARE(answers(kDoorbell), (std::vector<int> {1, 0}));
    // The card that was never accepted also reports its end when it is destroyed.
    QCOMPARE(answers(kFrontDoorBell), (std::vector<int> {0}));
    QTRY_COMPARE(simcloud_media_open_streams(), 0);
}

// As at a forced sign-out: the call in conversation and the one ringing both
// end at once, the devices are told, and the pop-up goes.
void TestVoiceCallPopup::endingAllCallsHangsUpEveryCard()
{
    VoiceCallItemWidget* ringing = ring(kFrontDoorBell);
    VoiceCallItemWidget* card = ring(kDoorbell);
    QVERIFY(card && ringing);
    card->onAcceptBtnClicked();
    QTRY_VERIFY_WITH_TIMEOUT(card->player()->getView()->currentFrame(), 10000);
    m_popup->endAllCalls();
    // Checked with no event loop in between: the list, the current call and the visibility must be
    // settled when endAllCalls() returns.
    QCOMPARE(m_popup->listWidget()->count(), 0);
    QCOMPARE(m_popup->currentCall(), QString());
    QVERIFY(!m_popup->isVisible());
    QVERIFY(ModelSession::drain());
    QCOMPARE(answers(kDoorbell), (std::vector<int> {1, 0}));
    QCOMPARE(answers(kFrontDoorBell), (std::vector<int> {0}));
    QTRY_COMPARE(simcloud_media_open_streams(), 0);
}

void TestVoiceCallPopup::signingOutDuringAConversation()
{
    VoiceCallItemWidget* card = ring(kDoorbell);
    QVERIFY(card);
    card->onAcceptBtnClicked();
    QTRY_VERIFY_WITH_TIMEOUT(card->player()->getView()->currentFrame(), 10000);
    // As the program signs out: the library first, then the device table,
    // then the main window with the pop-up.
    QSignalSpy loggedOut(SdkManager::getInstance(), &SdkManager::sendLogout);
    SdkManager::getInstance()->logout();
    // The signal must have been emitted by the time logout() returns, as nothing waits for it
    // here.
    QCOMPARE(loggedOut.count(), 1);
    // Deliberately a moment between the logout and the table's clear, in
    // which the call's answers still arrive.
    QTest::qWait(100);
    DeviceManager::clear();
    // The card and its player are destroyed after their device has left the table, so their
    // teardown must cope with a missing device.
    m_window.reset();
    QVERIFY(ModelSession::drain());
    QTRY_COMPARE(simcloud_media_open_streams(), 0);
}

QTEST_MAIN(TestVoiceCallPopup)
#include "tst_voicecallpopup.moc"
