// The face-capture list fed by face notices from simcloud, with the face
// pictures of its cloud events.
#include "PageSession.h"
#include "../../media/JobTestSupport.h"
#include "AlarmEventDetailDialog.h"
#include "BaseListWidget.h"
#include "IconButton.h"
#include "PictureDownloadManager.h"
#include "ReviewFaceAlarmWidget.h"
#include "ReviewFaceCaptureItemWidget.h"

#include <QLabel>
#include <QtTest>

#include <algorithm>

#include <memory>

namespace {

constexpr const char* kFrontDoor = "WDP0000001";
// The name under which the log keeps picture fetches. The tests compare its count before and
// after, as the log is not emptied between them.
constexpr const char* kFacePicture = "ZJ_DownOneCloudFaceFile";

// A face notice for a cloud face event, whose pictures simcloud serves.
struct FaceNotice
{
    QString deviceId;
    win::DeviceEventInfo notice;
};

// Collects up to `count` face notices from the cloud events of one owner's devices, looking at a
// single recorded day per device. It returns fewer when the events run out, so the caller checks
// the size. A count of 0 would not match after an append and would give the full list.
QList<FaceNotice> cloudFaces(int count)
{
    QList<FaceNotice> found;
    for (const std::string& id : simcloud_device_ids()) {
        if (simcloud_device_state(id).owner != "u10000001")
            continue;
        for (const SimcloudMediaEvent& event : simcloud_media_cloud_events(
                 id, jobtest::recordedDay(QString::fromStdString(id)).toString("yyyy-MM-dd").toStdString())) {
            // An event without a face id has no picture to fetch, so it is passed over even when
            // its type is that of a face.
            if (event.type != 100002 || event.faceId.empty())
                continue;
            FaceNotice face {QString::fromStdString(id), {}};
            face.notice.eventType = win::DeviceEventFaceRecognition;
            face.notice.eventId = event.id;
            face.notice.time = event.time;
            // The picture id is the event's own, so the fetch finds a real picture. The name is
            // the same for all of them, as the picture tests do not look at it.
            win::EventAiReconInfo recognition;
            recognition.pictureId = event.faceId;
            recognition.personName = "Erin";
            face.notice.recognitions.push_back(recognition);
            found.append(face);
            if (found.size() == count)
                return found;
        }
    }
    return found;
}

} // namespace

// One session serves the whole run while init() and cleanup() give each test a fresh list widget.
// Notices come in either through simcloud, which needs waiting, or by calling the widget's slot
// directly, which adds the entry at once. Pictures go through the PictureDownloadManager
// singleton, whose cache outlives the widgets, so tests that fetch must not share a face.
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
    void entriesShowTheirFacePicture();
    void aFacePictureThatFailsLeavesTheEntryEmpty_data();
    void aFacePictureThatFailsLeavesTheEntryEmpty();
    void aBrokenScenePictureStillShowsTheFace();
    void entriesGoneBeforeTheirPictureWithdraw();
    void theListKeepsTheNewestEntries();
    void hoverDarkensTheEntry();
    void hoverButtonOpensTheDetail();
    void titleIsNeverCut_data();
    void titleIsNeverCut();

private:
    // Row 0 is the newest entry. The result is null if the row holds no widget of this type.
    ReviewFaceCaptureItemWidget* entry(int row) const;

    PageSession m_session;
    std::unique_ptr<ReviewFaceAlarmWidget> m_widget;
    // Each picture test takes faces of its own: fetched sets stay cached.
    QList<FaceNotice> m_faces;
};

void TestReviewFaceAlarmWidget::initTestCase()
{
    QVERIFY(m_session.start());
    QVERIFY(DeviceManager::getInstance()->exist(kFrontDoor));
    m_faces = cloudFaces(5);
    // The tests index this list up to 4, so a shorter one has to stop the run here.
    QCOMPARE(m_faces.size(), 5);
}

void TestReviewFaceAlarmWidget::cleanupTestCase()
{
    // The widget goes while the session is still running, as its entries may have pictures
    // pending.
    m_widget.reset();
    m_session.stop();
}

void TestReviewFaceAlarmWidget::init()
{
    m_widget = std::make_unique<ReviewFaceAlarmWidget>();
    m_widget->resize(360, 600);
    m_widget->show();
}

void TestReviewFaceAlarmWidget::cleanup()
{
    // QtTest runs cleanup() after a failed test too, so a setting made by one test cannot break
    // the pictures of the next.
    simcloud_media_set_broken_face_picture(-1);
    m_widget.reset();
}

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
    // The notices arrive through the event loop, so the count is waited for. Once it reads 2, the
    // checks that follow can compare directly.
    QTRY_COMPARE(m_widget->faceNum(), 2);
    QCOMPARE(m_widget->countText(), QStringLiteral("2 item"));
    QCOMPARE(m_widget->listWidget()->count(), 2);

    ReviewFaceCaptureItemWidget* newest = entry(0);
    // The second notice was sent with an empty name, which the entry shows as "Stranger". Its
    // place in row 0 also proves the order.
    QCOMPARE(newest->nameText(), QStringLiteral("Stranger"));
    QCOMPARE(newest->faceIdText(), QStringLiteral("Faceid: face-0100"));
    QCOMPARE(newest->deviceText(), QStringLiteral("From Device Front Door"));
    QCOMPARE(m_widget->listWidget()->item(0)->data(Qt::UserRole).toString(), QStringLiteral("face-0100"));
    const AlarmEventInfo& info = newest->alarmEventInfo();
    QCOMPARE(info.deviceId, QString::fromLatin1(kFrontDoor));
    QCOMPARE(info.eventType, 100002);
    QCOMPARE(info.playType, 2);
    QCOMPARE(info.duration, qint64(30));
    // The notice carries one point in time. The entry makes a span of 30 seconds out of it, and
    // duration and end have to agree.
    QCOMPARE(info.start.secsTo(info.end), qint64(30));
    QCOMPARE(newest->timeText(), info.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(int(info.aiReconList.size()), 1);

    QCOMPARE(entry(1)->nameText(), QStringLiteral("Alice Chen"));
    QCOMPARE(entry(1)->alarmEventInfo().aiId, QStringLiteral("face-0001"));
}

// Three notices that must add nothing: two of other event types, and one of the face type that
// carries no face.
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
    if (eventType == 100002)
        QVERIFY(simcloud_fire_face_event(kFrontDoor, "", "Nobody"));
    else
        QVERIFY(simcloud_fire_event(kFrontDoor, eventType));
    // An absence can be checked only once the queue is empty; without the drain the zero counts
    // would hold simply because the notice had not arrived yet.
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
    // Handed straight to the widget's slot, which lets the test choose a time text that cannot be
    // parsed.
    m_widget->onDeviceEventNotice(QString::fromLatin1(kFrontDoor), notice);
    QCOMPARE(m_widget->faceNum(), 1);
    // The failed parse leaves both ends of the span invalid, and the time label is empty, not
    // filled with a substitute. The face is still listed, because losing it would be worse than a
    // missing time.
    QVERIFY(!entry(0)->alarmEventInfo().start.isValid());
    QVERIFY(!entry(0)->alarmEventInfo().end.isValid());
    QCOMPARE(entry(0)->timeText(), QString());
    QCOMPARE(entry(0)->nameText(), QStringLiteral("Dana"));
}

void TestReviewFaceAlarmWidget::entriesShowTheirFacePicture()
{
    const FaceNotice& face = m_faces.at(0);
    const std::string faceId = face.notice.recognitions.front().pictureId;
    // Earlier tests have left fetches in the log, so the count is taken relative to this value.
    const size_t before = simcloud_requests(kFacePicture).size();
    m_widget->onDeviceEventNotice(face.deviceId, face.notice);
    // The entry is added first and its picture follows later. This check would fail if the widget
    // blocked on the download.
    QVERIFY(!entry(0)->hasPicture());
    QTRY_VERIFY_WITH_TIMEOUT(entry(0)->hasPicture(), 10000);
    const std::vector<SimcloudRequest> asked = simcloud_requests(kFacePicture);
    QCOMPARE(asked.size(), before + 1);
    QCOMPARE(QString::fromStdString(asked.back().args.at(1)), face.deviceId);
    QCOMPARE(asked.back().args.at(2), faceId);
    QCOMPARE(QString::fromStdString(asked.back().args.at(3)), QString::fromStdString(face.notice.time));

    // The same face again: both entries keep a picture, from one fetch.
    m_widget->onDeviceEventNotice(face.deviceId, face.notice);
    // The second entry is now row 0 and takes its picture from the cached set, so the fetch count
    // below stays at one more than before.
    QTRY_VERIFY(entry(0)->hasPicture());
    QVERIFY(entry(1)->hasPicture());
    QCOMPARE(simcloud_requests(kFacePicture).size(), before + 1);
}

void TestReviewFaceAlarmWidget::aFacePictureThatFailsLeavesTheEntryEmpty_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("refused") << true;
    QTest::newRow("unknown face") << false;
}

void TestReviewFaceAlarmWidget::aFacePictureThatFailsLeavesTheEntryEmpty()
{
    QFETCH(bool, refused);
    // A copy, since one of the rows overwrites the picture id and m_faces is shared by the other
    // tests.
    FaceNotice face = m_faces.at(1);
    if (refused)
        simcloud_fail_next(kFacePicture, -1);
    else
        face.notice.recognitions.front().pictureId = "face-unknown";
    // The spy is connected before the notice is delivered, so a failure reported quickly is not
    // missed.
    QSignalSpy failed(PictureDownloadManager::getInstance(), &PictureDownloadManager::sendDownFailed);
    m_widget->onDeviceEventNotice(face.deviceId, face.notice);
    QVERIFY(failed.wait(10000));
    // The signal may be seen here before the entry has handled it. Draining lets the handling
    // finish, so that "no picture" is the final state.
    QVERIFY(jobtest::drainGui());
    QCOMPARE(m_widget->faceNum(), 1);
    QVERIFY(!entry(0)->hasPicture());
}

void TestReviewFaceAlarmWidget::aBrokenScenePictureStillShowsTheFace()
{
    simcloud_media_set_broken_face_picture(1);
    // This face is not used by another test. With a cached set there would be no fetch for the
    // broken picture to spoil.
    m_widget->onDeviceEventNotice(m_faces.at(4).deviceId, m_faces.at(4).notice);
    QTRY_VERIFY_WITH_TIMEOUT(entry(0)->hasPicture(), 10000);
    const QString faceId = QString::fromStdString(m_faces.at(4).notice.recognitions.front().pictureId);
    const QList<QPixmap> kept = PictureDownloadManager::getInstance()->getPictures(faceId);
    // One good picture is kept from the set and the broken one leaves no placeholder behind. The
    // size of 160 x 160 shows which of them survived.
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().size(), QSize(160, 160));
}

void TestReviewFaceAlarmWidget::entriesGoneBeforeTheirPictureWithdraw()
{
    // Two fetches are held back for a second, one for each face. The face shown in both lists is
    // fetched once, so the delay covers everything asked for below.
    simcloud_delay_next(kFacePicture, 1000, 2);
    PictureDownloadManager* manager = PictureDownloadManager::getInstance();
    const QString kept = QString::fromStdString(m_faces.at(2).notice.recognitions.front().pictureId);
    const QString dropped = QString::fromStdString(m_faces.at(3).notice.recognitions.front().pictureId);
    // One face asked for by a second list too, which stays.
    ReviewFaceAlarmWidget other;
    other.onDeviceEventNotice(m_faces.at(2).deviceId, m_faces.at(2).notice);
    m_widget->onDeviceEventNotice(m_faces.at(2).deviceId, m_faces.at(2).notice);
    m_widget->onDeviceEventNotice(m_faces.at(3).deviceId, m_faces.at(3).notice);
    const size_t cancels = simcloud_requests("ZJ_CancleDownCloudJpgFile").size();
    // Destroying the list withdraws its entries' interest while both fetches are still open. The
    // manager may drop a fetch only if no other entry waits for it.
    m_widget.reset();
    QCOMPARE(manager->getPictureInfo(dropped), nullptr);
    QVERIFY(manager->getPictureInfo(kept));
    // A single cancel, for the face that lost its last entry. The face still waited for by the
    // other list must not be cancelled.
    QCOMPARE(simcloud_requests("ZJ_CancleDownCloudJpgFile").size(), cancels + 1);
    auto* survivor = qobject_cast<ReviewFaceCaptureItemWidget*>(other.listWidget()->getItemWidget(kept));
    QVERIFY(survivor);
    // The remaining list gets its picture from the fetch that both lists had shared.
    QTRY_VERIFY_WITH_TIMEOUT(survivor->hasPicture(), 10000);
}

void TestReviewFaceAlarmWidget::theListKeepsTheNewestEntries()
{
    // One face seen again and again: one fetch for every entry.
    const int kept = ReviewFaceAlarmWidget::kKeptFaces;
    // Ten more than the list holds. The visits run from 0 to kept + 9, and 0 to 9 fall out, so row
    // 0 shows visit kept + 9 and the last row visit 10.
    for (int n = 0; n < kept + 10; ++n) {
        AlarmEventInfo info;
        info.deviceId = QString::fromLatin1(kFrontDoor);
        info.eventType = 100002;
        info.eventId = QStringLiteral("face-event-%1").arg(n);
        info.aiId = QStringLiteral("face-0001");
        info.personName = QStringLiteral("Visit %1").arg(n);
        info.start = QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(n);
        m_widget->addFaceEvent(info);
    }
    QCOMPARE(m_widget->listWidget()->count(), kept);
    QCOMPARE(entry(0)->nameText(), QStringLiteral("Visit %1").arg(kept + 9));
    QCOMPARE(entry(kept - 1)->nameText(), QStringLiteral("Visit 10"));
    // The counter goes on past the limit: it tells how many faces were seen, not how many are
    // still listed.
    QCOMPARE(m_widget->faceNum(), kept + 10);
    // The entries that went are deleted, not hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deferred deletions are otherwise carried out by the event loop, which does not run here.
    // They are sent by hand above, so that this counts what really remains.
    QCOMPARE(m_widget->findChildren<ReviewFaceCaptureItemWidget*>().size(), kept);
}

void TestReviewFaceAlarmWidget::hoverDarkensTheEntry()
{
    QVERIFY(simcloud_fire_face_event(kFrontDoor, "face-0001", "Alice Chen"));
    QTRY_COMPARE(m_widget->faceNum(), 1);
    ReviewFaceCaptureItemWidget* item = entry(0);
    // The layout has to give the entry its width first, since the sampled point is derived from
    // it.
    QTRY_VERIFY(item->width() > 100);
    // Close to the right edge and halfway down, clear of the hover button, which sits in the
    // middle of the entry. The comparison then sees the entry's background and not the button.
    const QPoint spot(item->width() - 5, item->height() / 2);
    const QRgb plain = item->grab().toImage().pixel(spot);
    item->setHovered(true);
    const QRgb hovered = item->grab().toImage().pixel(spot);
    QVERIFY(qGray(hovered) < qGray(plain));
    item->setHovered(false);
    QCOMPARE(item->grab().toImage().pixel(spot), plain);
}

void TestReviewFaceAlarmWidget::hoverButtonOpensTheDetail()
{
    QVERIFY(simcloud_fire_face_event(kFrontDoor, "face-0001", "Alice Chen"));
    QTRY_COMPARE(m_widget->faceNum(), 1);
    ReviewFaceCaptureItemWidget* item = entry(0);
    QTRY_VERIFY(item->width() > 100);
    IconButton* button = item->detailButton();
    QVERIFY(!button->isVisible());
    item->setHovered(true);
    QVERIFY(button->isVisible());
    QCOMPARE(button->geometry().center(), item->rect().center());
    // It stands out over the entry's text: its white icon on a dark disc,
    // not a white icon on the light entry.
    const QImage shown = item->grab().toImage();
    const QRect disc = button->geometry();
    // Samples the disc 5 px inside its left edge. The loop below starts 8 px in, where the icon
    // lies, and looks for its brightest pixel.
    QVERIFY2(qGray(shown.pixel(disc.left() + 5, disc.center().y())) < 180, "no dark disc behind the icon");
    int brightest = 0;
    for (int y = disc.top() + 8; y <= disc.bottom() - 8; ++y)
        for (int x = disc.left() + 8; x <= disc.right() - 8; ++x)
            brightest = std::max(brightest, qGray(shown.pixel(x, y)));
    QVERIFY(brightest > 230);
    item->setHovered(false);
    QVERIFY(!button->isVisible());

    // The dialog shows the entry's event and hangs on the window, not on the
    // entry; it is gone when it closes.
    QString person;
    QObject* parent = nullptr;
    // The click does not return until the dialog is closed, so the checks are queued beforehand
    // and run inside the dialog's own event loop. reject() then lets click() return. Person and
    // parent are copied out because the dialog no longer exists after that.
    QTimer::singleShot(0, [&] {
        AlarmEventDetailDialog* dialog = item->detailDialog();
        QVERIFY(dialog);
        person = dialog->personText();
        parent = dialog->parent();
        dialog->reject();
    });
    item->setHovered(true);
    button->click();
    QCOMPARE(person, QStringLiteral("Person: Alice Chen"));
    // A parent that is the entry would take the open dialog with it when the list drops the entry.
    QCOMPARE(parent, item->window());
    QVERIFY(!item->detailDialog());
}

void TestReviewFaceAlarmWidget::titleIsNeverCut_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("whole");
    QTest::newRow("side bar") << 320 << true;
    QTest::newRow("sliding out") << 200 << false;
}

void TestReviewFaceAlarmWidget::titleIsNeverCut()
{
    QFETCH(int, width);
    QFETCH(bool, whole);
    // A list of its own and not m_widget, so that it has the width under test from its first
    // layout on.
    ReviewFaceAlarmWidget list;
    list.resize(width, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QString title = ReviewFaceAlarmWidget::tr("article_title_face_record_list");
    QLabel* label = nullptr;
    // A shortened title no longer equals the label's text, but the full one is then in the tool
    // tip. Looking at both finds the label in either row.
    for (QLabel* candidate : list.findChildren<QLabel*>())
        if (candidate->text() == title || candidate->toolTip() == title)
            label = candidate;
    QVERIFY(label);
    // Whatever it shows fits the label's room, at the font it is drawn in.
    QTRY_VERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
    // At 320 px the title has to stand in full, at 200 px it has to be shortened. Fitting alone
    // would also be met by an empty label, which this and the check for the dots rule out.
    QCOMPARE(label->text() == title, whole);
    if (!whole) {
        // An ellipsis, or three dots in a font without one.
        QVERIFY2(label->text().endsWith(QChar(0x2026)) || label->text().endsWith(QLatin1String("...")),
                 qPrintable(label->text()));
        QCOMPARE(label->toolTip(), title);
    }
}

QTEST_MAIN(TestReviewFaceAlarmWidget)
#include "tst_reviewfacealarmwidget.moc"
