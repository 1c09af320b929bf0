/*
 * Checks a widget that covers a video area with a state's text, a spinner while loading and an
 * optional button. The tests drive it through setState(), showBtn(), hideBtn() and waitBtn() and
 * read the result back through its getters or its child widgets. A state sets text and spinner
 * together, while the button is controlled apart from it. The two tests on geometry show the mask
 * first, because sizes count only once the layout has run.
 */
#include "KitTest.h"
#include "PlayMask.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QPushButton>
#include <QStackedWidget>

#include <QSignalSpy>

// Qt Test runs the private slots in the order declared here, and a slot with a namesake ending in
// _data once for each row of it. Q_OBJECT in a .cpp file needs the .moc include at the end of the
// file.
class TestPlayMask : public QObject
{
    Q_OBJECT

private slots:
    void statesShowTheirTextsAndAnimation_data();
    void statesShowTheirTextsAndAnimation();
    void theAnimationRunsOnlyOnScreen();
    void stateChangeLeavesTheButton();
    void buttonClickIsRelayed();
    void waitShowsTheButtonLaterUnlessHidden();
    void longTextsWrapWithinASmallCardUncut();
    void loadingAgainLeavesTheWindowItsWidth_data();
    void loadingAgainLeavesTheWindowItsWidth();
};

// The states are bare numbers, so a change to the enum's order or values fails here. The last row
// passes 14, a state without a text of its own: it must give an empty text and no spinner, not
// what the state before left behind.
void TestPlayMask::statesShowTheirTextsAndAnimation_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("loading");
    QTest::newRow("no device") << 0 << "Please add device" << false;
    QTest::newRow("live loading") << 1 << "Loading…" << true;
    QTest::newRow("failed") << 2 << "Video failed to load" << false;
    QTest::newRow("offline") << 3 << "Device Offline" << false;
    QTest::newRow("traffic exhausted") << 4 << "4G traffic is exhausted" << false;
    QTest::newRow("record loading") << 5 << "Loading…" << true;
    QTest::newRow("no recording") << 6 << "There are no recordings or events for the current time period" << false;
    QTest::newRow("no card") << 7 << "The device does not have a TF card, please open the cloud service" << false;
    QTest::newRow("unauthorized card") << 8 << "Unauthorized 4G card" << false;
    QTest::newRow("sleeping") << 9 << "Device sleeping" << false;
    QTest::newRow("traffic reminder") << 10 << "4G traffic consumption reminder. Your device is using a lot of data"
                                      << false;
    QTest::newRow("play prompt") << 11 << "Press Play or click a recording on the time axis" << false;
    QTest::newRow("device left") << 12 << "This device is no longer in your account" << false;
    QTest::newRow("waiting for video") << 13 << "Waiting for video…" << true;
    QTest::newRow("unknown") << 14 << "" << false;
}

void TestPlayMask::statesShowTheirTextsAndAnimation()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    QFETCH(bool, loading);
    PlayMask mask;
    // A new mask already reports NoDevice but has no text yet, so the state alone does not tell
    // what is on display.
    QCOMPARE(mask.getMaskState(), PlayMask::NoDevice);
    QVERIFY(mask.text().isEmpty());
    // From a loading state, so that hiding the animation is seen too.
    mask.setState(PlayMask::LoadingLive);
    mask.setState(static_cast<PlayMask::MaskState>(state));
    QCOMPARE(mask.text(), text);
    QCOMPARE(mask.isLoadingShown(), loading);
    QCOMPARE(int(mask.getMaskState()), state);
}

void TestPlayMask::theAnimationRunsOnlyOnScreen()
{
    // A card's stack: the mask on one page, the video on the other.
    QWidget window;
    auto* stack = new QStackedWidget(&window);
    auto* mask = new PlayMask;
    stack->addWidget(mask);
    stack->addWidget(new QWidget);
    mask->setState(PlayMask::LoadingLive);
    QVERIFY(!mask->isLoadingAnimated());
    window.show();
    // Nothing waits between a change and its check in this test, so the spinner must start and
    // stop within the show and hide calls themselves.
    QVERIFY(mask->isLoadingAnimated());

    // The video's page comes up, the window goes, a state without the spinner.
    stack->setCurrentIndex(1);
    // isLoadingShown() follows the state, while isLoadingAnimated() also needs the mask on screen:
    // on the covered page the first stays true and the second turns false.
    QVERIFY(mask->isLoadingShown());
    QVERIFY(!mask->isLoadingAnimated());
    stack->setCurrentIndex(0);
    QVERIFY(mask->isLoadingAnimated());
    window.hide();
    QVERIFY(!mask->isLoadingAnimated());
    window.show();
    QVERIFY(mask->isLoadingAnimated());
    mask->setState(PlayMask::DeviceOffline);
    QVERIFY(!mask->isLoadingAnimated());
    // The mask is already visible, so no show event comes to start the spinner; setState() has to
    // do it.
    mask->setState(PlayMask::LoadingRecord);
    QVERIFY(mask->isLoadingAnimated());
}

void TestPlayMask::stateChangeLeavesTheButton()
{
    PlayMask mask;
    // The mask is never shown in this test, so isButtonShown() has to tell the button's own
    // setting, not whether it is on screen.
    QVERIFY(!mask.isButtonShown());
    mask.showBtn();
    mask.setState(PlayMask::DeviceOffline);
    QVERIFY(mask.isButtonShown());
    mask.showBtn(QStringLiteral("Retry"));
    mask.hideBtn();
    mask.setState(PlayMask::DeviceSleeping);
    QVERIFY(!mask.isButtonShown());
}

void TestPlayMask::buttonClickIsRelayed()
{
    PlayMask mask;
    mask.resize(300, 200);
    mask.setState(PlayMask::DeviceSleeping);
    mask.showBtn();
    mask.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mask));
    QSignalSpy clicked(&mask, &PlayMask::sendBtnClicked);
    auto* button = mask.findChild<QPushButton*>();
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Wake up device"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

void TestPlayMask::waitShowsTheButtonLaterUnlessHidden()
{
    PlayMask mask;
    mask.showBtn();
    // waitBtn() hides the button at once, replaces the text and brings the button back when the
    // time is up. The QTRY_VERIFY below polls for that, so a slow machine does not fail the test.
    mask.waitBtn(100, QStringLiteral("Waking up"));
    QVERIFY(!mask.isButtonShown());
    QCOMPARE(mask.text(), QStringLiteral("Waking up"));
    QTRY_VERIFY(mask.isButtonShown());

    mask.waitBtn(100, QStringLiteral("Again"));
    // Hiding during the wait has to call off the button's pending return, or it would reappear
    // after 100 ms.
    mask.hideBtn();
    // Deliberately past the 100 ms wait: the hidden button stays hidden.
    QTest::qWait(300);
    QVERIFY(!mask.isButtonShown());
}

WARDEYE_KIT_TEST_MAIN(TestPlayMask)
// A text that wraps into three lines in a 240 x 135 card (a cell of the
// 4-way grid at its smallest) gets the height of all three lines.
void TestPlayMask::longTextsWrapWithinASmallCardUncut()
{
    PlayMask mask;
    mask.resize(240, 135);
    mask.setState(PlayMask::NoTfCard);
    mask.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mask));
    QLabel* tip = nullptr;
    for (QLabel* label : mask.findChildren<QLabel*>())
        if (label->text() == mask.text())
            tip = label;
    QVERIFY(tip);
    QVERIFY(tip->width() <= mask.width());
    // On one line the text would be wider than the label, which proves that it wraps; without this
    // the height check could pass on a single line.
    QVERIFY(QFontMetrics(tip->font()).boundingRect(tip->text()).width() > tip->width());
    QVERIFY2(
        tip->height() >= tip->heightForWidth(tip->width()),
        qPrintable(QString("label %1 high, text needs %2").arg(tip->height()).arg(tip->heightForWidth(tip->width()))));
}

void TestPlayMask::loadingAgainLeavesTheWindowItsWidth_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("loading");
    QTest::newRow("reminder, then live") << int(PlayMask::TrafficReminder) << int(PlayMask::LoadingLive);
    QTest::newRow("reminder, then record") << int(PlayMask::TrafficReminder) << int(PlayMask::LoadingRecord);
    QTest::newRow("failed, then live") << int(PlayMask::LoadFailed) << int(PlayMask::LoadingLive);
    QTest::newRow("no recording, then record") << int(PlayMask::NoRecording) << int(PlayMask::LoadingRecord);
}

// A text state gives its text the card's width; the spinner of a loading
// state then goes beside the text. A playback page passes through both at
// every slice of a day: the window it sits in keeps its size all the same.
void TestPlayMask::loadingAgainLeavesTheWindowItsWidth()
{
    QFETCH(int, shown);
    QFETCH(int, loading);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* mask = new PlayMask(&window);
    layout->addWidget(mask);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Several rounds, because growth of a few pixels at each switch adds up, and from the second
    // round on the text state follows a loading state instead of a fresh mask.
    for (int i = 0; i < 10; ++i) {
        mask->setState(static_cast<PlayMask::MaskState>(shown));
        // Layout requests are posted as events. Until they run, the window still has its old width
        // and the comparison would prove nothing.
        QCoreApplication::processEvents();
        QCOMPARE(window.width(), 400);
        mask->setState(static_cast<PlayMask::MaskState>(loading));
        QCoreApplication::processEvents();
        QVERIFY(mask->isLoadingShown());
        QCOMPARE(window.width(), 400);
        QCOMPARE(mask->width(), 400);
    }
}

#include "tst_playmask.moc"
