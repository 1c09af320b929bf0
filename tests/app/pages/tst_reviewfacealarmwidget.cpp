// The face-capture list fed by face notices from simcloud.
#include "PageSession.h"
#include "BaseListWidget.h"
#include "ReviewFaceAlarmWidget.h"
#include "ReviewFaceCaptureItemWidget.h"

#include <QtTest>

#include <memory>

namespace {

// Checks how a list of captured faces fills up, changes and ignores what does not belong in it.
// One session serves the whole class, while each test gets a fresh widget and so starts from an
// empty list. Most tests fire a notice through simcloud and wait for the widget's count to change
// before they look at the rows; one hands its notice straight to the widget.
constexpr const char* kFrontDoor = "WDP0000001";

} // namespace

class TestReviewFaceAlarmWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void faceNoticesBecomeEntriesNewestFirst();
    void noticesWithoutAFaceAreIgnored_data();
    void noticesWithoutAFaceAreIgnored();
    void unreadableTimeStillAddsTheEntry();
    void picturesReachTheirEntry();
    void hoverDarkensTheEntry();

private:
    ReviewFaceCaptureItemWidget* entry(int row) const;

    PageSession m_session;
    // Declared after the session, so it is destroyed first if anything is left at the end.
    std::unique_ptr<ReviewFaceAlarmWidget> m_widget;
};

void TestReviewFaceAlarmWidget::initTestCase()
{
    // A failed check here makes Qt Test skip the test functions, so they can rely on the session
    // and the device.
    QVERIFY(m_session.start());
    QVERIFY(DeviceManager::getInstance()->exist(kFrontDoor));
}

void TestReviewFaceAlarmWidget::cleanupTestCase()
{
    m_widget.reset();
    m_session.stop();
}

void TestReviewFaceAlarmWidget::init()
{
    m_widget = std::make_unique<ReviewFaceAlarmWidget>();
    m_widget->resize(360, 600);
    // Shown at a fixed size so that the rows get laid out; hoverDarkensTheEntry() waits for its
    // row's width.
    m_widget->show();
}

void TestReviewFaceAlarmWidget::cleanup()
{
    m_widget.reset();
}

// Gives null when the row's widget is of another type. Callers use the result unchecked, so they
// first make sure the row exists.
ReviewFaceCaptureItemWidget* TestReviewFaceAlarmWidget::entry(int row) const
{
    BaseListWidget* list = m_widget->listWidget();
    return qobject_cast<ReviewFaceCaptureItemWidget*>(list->itemWidget(list->item(row)));
}

void TestReviewFaceAlarmWidget::faceNoticesBecomeEntriesNewestFirst()
{
    QCOMPARE(m_widget->countText(), QStringLiteral("0 item"));
    QVERIFY(simcloud_fire_face_event(kFrontDoor, "face-0001", "Alice Chen"));
    QVERIFY(simcloud_fire_face_event(kFrontDoor, "face-0100", ""));
    // The notices arrive through the event loop, so this polls until both are counted; the plain
    // checks below depend on it.
    QTRY_COMPARE(m_widget->faceNum(), 2);
    QCOMPARE(m_widget->countText(), QStringLiteral("2 item"));
    QCOMPARE(m_widget->listWidget()->count(), 2);

    ReviewFaceCaptureItemWidget* newest = entry(0);
    // Row 0 is the second notice fired; its empty name is shown as "Stranger".
    QCOMPARE(newest->nameText(), QStringLiteral("Stranger"));
    QCOMPARE(newest->faceIdText(), QStringLiteral("Faceid: face-0100"));
    QCOMPARE(newest->deviceText(), QStringLiteral("From Device Front Door"));
    QCOMPARE(m_widget->listWidget()->item(0)->data(Qt::UserRole).toString(), QStringLiteral("face-0100"));
    const AlarmEventInfo& info = newest->alarmEventInfo();
    QCOMPARE(info.deviceId, QString::fromLatin1(kFrontDoor));
    QCOMPARE(info.eventType, 100002);
    QCOMPARE(info.playType, 2);
    QCOMPARE(info.duration, qint64(30));
    // The end is derived from the duration: a start at 08:30:00 ends at 08:30:30.
    QCOMPARE(info.start.secsTo(info.end), qint64(30));
    QCOMPARE(newest->timeText(), info.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(int(info.aiReconList.size()), 1);

    QCOMPARE(entry(1)->nameText(), QStringLiteral("Alice Chen"));
    QCOMPARE(entry(1)->alarmEventInfo().aiId, QStringLiteral("face-0001"));
}

void TestReviewFaceAlarmWidget::noticesWithoutAFaceAreIgnored_data()
{
    QTest::addColumn<int>("eventType");
    QTest::addColumn<QString>("faceId");
    QTest::newRow("motion") << 100000 << QString();
    QTest::newRow("call") << 103401 << QString();
    QTest::newRow("face without entry") << 100002 << QString();
}

void TestReviewFaceAlarmWidget::noticesWithoutAFaceAreIgnored()
{
    QFETCH(int, eventType);
    // Only the face call takes a face id, so the row with type 100002 uses it to send an empty
    // one.
    if (eventType == 100002)
        QVERIFY(simcloud_fire_face_event(kFrontDoor, "", "Nobody"));
    else
        QVERIFY(simcloud_fire_event(kFrontDoor, eventType));
    // A count of 0 holds even before the notice arrives, so waiting for it would prove nothing;
    // the session is drained first.
    QVERIFY(ModelSession::drain());
    QCOMPARE(m_widget->faceNum(), 0);
    QCOMPARE(m_widget->listWidget()->count(), 0);
    QCOMPARE(m_widget->countText(), QStringLiteral("0 item"));
}

void TestReviewFaceAlarmWidget::unreadableTimeStillAddsTheEntry()
{
    win::DeviceEventInfo notice;
    notice.eventType = win::DeviceEventFaceRecognition;
    notice.eventId = "ev-1";
    notice.time = "not a time";
    win::EventAiReconInfo face;
    face.pictureId = "face-9";
    face.personName = "Dana";
    notice.recognitions.push_back(face);
    // Called directly to pass a time that cannot be parsed; the entry is there on return, so
    // nothing is polled.
    m_widget->onDeviceEventNotice(QString::fromLatin1(kFrontDoor), notice);
    QCOMPARE(m_widget->faceNum(), 1);
    QVERIFY(!entry(0)->alarmEventInfo().start.isValid());
    QVERIFY(!entry(0)->alarmEventInfo().end.isValid());
    QCOMPARE(entry(0)->timeText(), QString());
    QCOMPARE(entry(0)->nameText(), QStringLiteral("Dana"));
}

void TestReviewFaceAlarmWidget::picturesReachTheirEntry()
{
    QVERIFY(simcloud_fire_face_event(kFrontDoor, "face-0001", "Alice Chen"));
    QVERIFY(simcloud_fire_face_event(kFrontDoor, "face-0002", "Bruno Diaz"));
    QTRY_COMPARE(m_widget->faceNum(), 2);
    QVERIFY(!entry(0)->hasPicture());
    QPixmap picture(100, 100);
    picture.fill(Qt::blue);
    m_widget->onImageDownFinished(QStringLiteral("face-unknown"), picture);
    QVERIFY(!entry(0)->hasPicture());
    QVERIFY(!entry(1)->hasPicture());
    // Pictures are matched by face id, not by row: face-0001 was fired first and therefore sits in
    // row 1.
    m_widget->onImageDownFinished(QStringLiteral("face-0001"), picture);
    QVERIFY(entry(1)->hasPicture());
    QVERIFY(!entry(0)->hasPicture());
}

void TestReviewFaceAlarmWidget::hoverDarkensTheEntry()
{
    QVERIFY(simcloud_fire_face_event(kFrontDoor, "face-0001", "Alice Chen"));
    QTRY_COMPARE(m_widget->faceNum(), 1);
    ReviewFaceCaptureItemWidget* item = entry(0);
    // Before layout the width is not meaningful; above 100 it puts the sampled x at 96 or more.
    QTRY_VERIFY(item->width() > 100);
    const QPoint spot(item->width() - 5, item->height() / 2);
    const QRgb plain = item->grab().toImage().pixel(spot);
    item->setHovered(true);
    const QRgb hovered = item->grab().toImage().pixel(spot);
    QVERIFY(qGray(hovered) < qGray(plain));
    item->setHovered(false);
    // Leaving the hover must restore the very same colour, not merely a lighter one.
    QCOMPARE(item->grab().toImage().pixel(spot), plain);
}

QTEST_MAIN(TestReviewFaceAlarmWidget)
#include "tst_reviewfacealarmwidget.moc"
