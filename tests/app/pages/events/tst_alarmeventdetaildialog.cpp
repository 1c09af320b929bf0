// The event detail dialog on events filed in simcloud and read through the
// real store: size and lines by kind, face and bird results, pictures, the
// play button against the day's recordings, saving, and the dialog outliving
// the widget that opened it.
#include "EventsTestSupport.h"

#include "AlarmDeviceEventItemWidget.h"
#include "AlarmEventDetailDialog.h"
#include "AlarmEventRecordPlayWidget.h"
#include "AlarmEventRecordToolbarWidget.h"
#include "Clock.h"
#include "ConfigManager.h"
#include "DeviceInfo.h"
#include "DeviceManager.h"
#include "FileSizeLimit.h"
#include "IconButton.h"
#include "PictureDownloadManager.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <limits>
#include <memory>

using namespace eventstest;

namespace {

int g_serial = 0;

// A unique id per event: fetched picture sets stay cached under it.
std::string nextId(const char* kind)
{
    return std::string("T") + kind + std::to_string(QDateTime::currentMSecsSinceEpoch()) + "-"
           + std::to_string(++g_serial);
}

SimcloudDayEvent makeEvent(int type, int pictures, std::vector<SimcloudEventResult> results = {})
{
    SimcloudDayEvent event;
    event.type = type;
    event.id = nextId("E");
    event.pictures = pictures;
    event.results = std::move(results);
    return event;
}

const std::vector<std::pair<double, std::string>> kBirdIds = {{0.91, "Robin"},
                                                              {0.804, "Sparrow"},
                                                              {0.5, "Finch"},
                                                              {0.2, "Wren"}};

// The whole text shows: a wrapping label is tall enough for its lines at
// its width, another one wide enough for its line; and it lies inside its
// parent.
bool showsWhole(const QLabel* label)
{
    if (!label->parentWidget()->rect().contains(label->geometry()))
        return false;
    if (label->wordWrap())
        return label->heightForWidth(label->width()) <= label->height();
    return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
}

} // namespace

Q_DECLARE_METATYPE(SimcloudDayEvent)
Q_DECLARE_METATYPE(std::optional<int>)

class TestAlarmEventDetailDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void showsTheEvent_data();
    void showsTheEvent();
    void birdCutRectangles_data();
    void birdCutRectangles();
    void previousAndNextWalkThePictures();
    void playButtonFollowsTheRecordings_data();
    void playButtonFollowsTheRecordings();
    void playButtonWaitsForTheDeviceStorage();
    void playButtonAsksTodayAgain();
    void failedPictureToastsAndKeepsThePlayTest_data();
    void failedPictureToastsAndKeepsThePlayTest();
    void savesAndWithstandsBadInput_data();
    void savesAndWithstandsBadInput();
    void unknownIdLeavesAnEmptyDialog();
    void fullScreenTwiceRestartsTheClip();
    void survivesItsOpener_data();
    void survivesItsOpener();

private:
    // Files the event, loads the store and opens a dialog on it.
    std::unique_ptr<AlarmEventDetailDialog> open(const SimcloudDayEvent& event, std::optional<int> clipFrom,
                                                 QWidget* parent = nullptr);
    bool waitPictures(AlarmEventDetailDialog* dialog, int count);

    PageSession m_session;
    QTemporaryDir m_shots;
    QString m_oldShots;
    std::optional<FiledEvent> m_filed;
};

void TestAlarmEventDetailDialog::initTestCase()
{
    qRegisterMetaType<SimcloudDayEvent>();
    QVERIFY(m_session.start());
    QVERIFY(DeviceManager::getInstance()->exist(kFrontDoor));
    QVERIFY(m_shots.isValid());
    m_oldShots = ConfigManager::getInstance()->getScreenShotPath();
}

void TestAlarmEventDetailDialog::cleanupTestCase()
{
    ConfigManager::getInstance()->setScreenShotPath(m_oldShots);
    simcloud_media_clear_days();
    m_session.stop();
}

void TestAlarmEventDetailDialog::init()
{
    ConfigManager::getInstance()->setScreenShotPath(m_shots.path());
    // Each test reads the day's recordings afresh: answers still on their
    // way from the test before land first.
    QVERIFY(ModelSession::drain());
    RecordPlayVideoManager::getInstance()->clearData();
}

void TestAlarmEventDetailDialog::cleanup()
{
    Clock::reset();
    dropToasts();
    AlarmEventManager::getInstance()->clearData();
}

std::unique_ptr<AlarmEventDetailDialog> TestAlarmEventDetailDialog::open(const SimcloudDayEvent& event,
                                                                         std::optional<int> clipFrom, QWidget* parent)
{
    m_filed = fileEvent(event, clipFrom);
    if (!m_filed)
        return nullptr;
    if (!loadEvent(*m_filed))
        return nullptr;
    auto dialog = std::make_unique<AlarmEventDetailDialog>(m_filed->eventId, parent);
    dialog->show();
    return dialog;
}

bool TestAlarmEventDetailDialog::waitPictures(AlarmEventDetailDialog* dialog, int count)
{
    QElapsedTimer waited;
    waited.start();
    while (dialog->pictureCount() < count && waited.elapsed() < 10000)
        QTest::qWait(20);
    return dialog->pictureCount() == count;
}

void TestAlarmEventDetailDialog::showsTheEvent_data()
{
    QTest::addColumn<SimcloudDayEvent>("event");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QStringList>("thumbnails");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("faceId");

    QTest::newRow("no results") << makeEvent(100000, 1) << QSize(1300, 848) << 1 << QStringList() << QString()
                                << QString();
    SimcloudDayEvent named = makeEvent(100002, 1, {result(0, 0.3, 0.2, 0.2, 0.4, "face-erin", "Erin")});
    QTest::newRow("named face") << named << QSize(1300, 928) << 1 << QStringList {"face-erin"} << "Person: Erin"
                                << "Faceid: face-erin";
    SimcloudDayEvent stranger = makeEvent(100002, 1, {result(0, 0.3, 0.2, 0.2, 0.4, "face-nobody")});
    QTest::newRow("stranger") << stranger << QSize(1300, 928) << 1 << QStringList {"face-nobody"} << "Person: Stranger"
                              << "Faceid: face-nobody";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Birds: cut-outs in result order, named by the event id and their
    // place; a result without a picture or with an impossible box gets none.
    SimcloudDayEvent bird = makeEvent(
        200002, 3,
        {result(0, 0.0, 0.0, 0.2, 0.3, "", "", kBirdIds), result(3, 0.1, 0.1, 0.2, 0.2, "", "", kBirdIds),
         result(-1, 0.1, 0.1, 0.2, 0.2, "", "", kBirdIds), result(1, nan, 0.1, 0.2, 0.2, "", "", kBirdIds),
         result(1, 0.1, 0.1, 1e9, 0.2, "", "", kBirdIds), result(2, 0.5, 0.5, 0.1, 0.1, "", "", {{0.7, "Crow"}})});
    const QString birdId = QString::fromStdString(bird.id);
    QTest::newRow("bird") << bird << QSize(1300, 928) << 3 << QStringList {birdId + "0", birdId + "1"}
                          << "Bird: Robin  similarity 91%; Sparrow  similarity 80%; Finch  similarity 50%; "
                          << QString();
    // Names as long as real ones: three of them do not fit beside type and
    // time on one line.
    SimcloudDayEvent longNames = makeEvent(200002, 1,
                                           {result(0, 0.4, 0.4, 0.2, 0.2, "", "",
                                                   {{0.93, "Eurasian collared dove (Streptopelia decaocto)"},
                                                    {0.41, "European turtle dove (Streptopelia turtur)"},
                                                    {0.22, "Common wood pigeon (Columba palumbus)"}})});
    QTest::newRow("bird, long names")
        << longNames << QSize(1300, 928) << 1 << QStringList {QString::fromStdString(longNames.id) + "0"}
        << "Bird: Eurasian collared dove (Streptopelia decaocto)  similarity 93%; European turtle dove "
           "(Streptopelia turtur)  similarity 41%; Common wood pigeon (Columba palumbus)  similarity 22%; "
        << QString();
}

void TestAlarmEventDetailDialog::showsTheEvent()
{
    QFETCH(SimcloudDayEvent, event);
    QFETCH(QSize, size);
    QFETCH(int, pictures);
    QFETCH(QStringList, thumbnails);
    QFETCH(QString, person);
    QFETCH(QString, faceId);

    auto dialog = open(event, 0);
    QVERIFY(dialog);
    QCOMPARE(dialog->size(), size);
    QCOMPARE(dialog->topText(), QStringLiteral("Front Door"));
    QVERIFY(dialog->typeText().startsWith(QStringLiteral("Detection type: ")));
    QVERIFY(dialog->typeText().size() > QStringLiteral("Detection type: ").size());
    QCOMPARE(dialog->timeText(), "Alarm time: " + m_filed->time.toString("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(waitPictures(dialog.get(), pictures));
    QTRY_COMPARE_WITH_TIMEOUT(dialog->thumbnails().size(), thumbnails.size(), 10000);
    QStringList ids;
    for (QAbstractButton* button : dialog->thumbnails())
        ids << button->property("fileId").toString();
    QCOMPARE(ids, thumbnails);
    QCOMPARE(dialog->isPersonShown(), !person.isEmpty());
    if (!person.isEmpty()) {
        // The first thumbnail is selected and fills the lines.
        QVERIFY(dialog->thumbnails().first()->isChecked());
        QCOMPARE(dialog->personText(), person);
    }
    if (!faceId.isEmpty())
        QCOMPARE(dialog->faceIdText(), faceId);
    if (thumbnails.size() >= 2) {
        // The selected thumbnail wears the accent ring, the others none.
        QAbstractButton* first = dialog->thumbnails().at(0);
        QAbstractButton* second = dialog->thumbnails().at(1);
        QVERIFY(first->isChecked() && !second->isChecked());
        auto blueness = [](QAbstractButton* thumb) {
            const QImage shown = thumb->grab().toImage();
            const QColor edge = shown.pixelColor(2, shown.height() / 2);
            return edge.blue() - edge.red();
        };
        QVERIFY2(blueness(first) > blueness(second) + 100,
                 qPrintable(QStringLiteral("%1 against %2").arg(blueness(first)).arg(blueness(second))));
    }
    // No text is cut, and the picture's buttons lie inside it, whatever room
    // the lines above it took.
    QCoreApplication::processEvents();
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty())
            QVERIFY2(showsWhole(label), qPrintable(label->text()));
    }
    for (QWidget* button :
         {static_cast<QWidget*>(dialog->playButton()), static_cast<QWidget*>(dialog->saveButton()),
          static_cast<QWidget*>(dialog->previousButton()), static_cast<QWidget*>(dialog->nextButton())})
        QVERIFY(button->parentWidget()->rect().contains(button->geometry()));
    QTest::qWait(200);
    // Another widget asking for the same sets re-announces them: nothing doubles.
    PictureDownloadManager::getInstance()->downAlarmPicture(m_filed->deviceId, m_filed->eventId, m_filed->time);
    for (const QString& id : thumbnails)
        PictureDownloadManager::getInstance()->downFacePicture(m_filed->deviceId, id, m_filed->time);
    QTest::qWait(200);
    QCOMPARE(dialog->thumbnails().size(), thumbnails.size());
    QCOMPARE(dialog->pictureCount(), pictures);
}

void TestAlarmEventDetailDialog::birdCutRectangles_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QList<double>>("box");
    QTest::addColumn<QRect>("cut");
    // 640x360: w 128, h 108, side trunc(128 * 1.2) = 153, so x moves back
    // (153 - 128) / 2 = 12 and y (153 - 108) / 2 = 22.
    QTest::newRow("inside") << QSize(640, 360) << QList<double> {0.5, 0.5, 0.2, 0.3}
                            << QRect(QPoint(308, 158), QPoint(460, 310));
    QTest::newRow("left and top edge start at 0")
        << QSize(640, 360) << QList<double> {0.0, 0.0, 0.2, 0.3} << QRect(QPoint(0, 0), QPoint(152, 152));
    QTest::newRow("zero width") << QSize(640, 360) << QList<double> {0.1, 0.1, 0.0, 0.3} << QRect();
    QTest::newRow("past the right edge") << QSize(640, 360) << QList<double> {0.9, 0.1, 0.2, 0.3} << QRect();
    QTest::newRow("huge") << QSize(640, 360) << QList<double> {0.1, 0.1, 1e9, 0.3} << QRect();
    QTest::newRow("negative") << QSize(640, 360) << QList<double> {-0.1, 0.1, 0.2, 0.3} << QRect();
    QTest::newRow("nan") << QSize(640, 360) << QList<double> {std::nan(""), 0.1, 0.2, 0.3} << QRect();
    QTest::newRow("under a pixel") << QSize(640, 360) << QList<double> {0.1, 0.1, 0.001, 0.3} << QRect();
}

void TestAlarmEventDetailDialog::birdCutRectangles()
{
    QFETCH(QSize, picture);
    QFETCH(QList<double>, box);
    QFETCH(QRect, cut);
    QCOMPARE(AlarmEventDetailDialog::birdRect(picture, box[0], box[1], box[2], box[3]), cut);
}

void TestAlarmEventDetailDialog::previousAndNextWalkThePictures()
{
    auto dialog = open(makeEvent(100001, 3), 0);
    QVERIFY(dialog);
    QVERIFY(!dialog->saveButton()->isVisibleTo(dialog.get()));
    QVERIFY(waitPictures(dialog.get(), 3));
    auto visible = [&](QWidget* w) { return w->isVisibleTo(dialog.get()); };
    QCOMPARE(dialog->pictureIndex(), 0);
    QVERIFY(visible(dialog->saveButton()));
    // The save button's white icon sits on a dark backing, whatever the
    // picture under it: just inside its corner is far darker than just
    // outside.
    {
        QWidget* save = dialog->saveButton();
        const QImage under = save->parentWidget()->grab().toImage();
        const QRect box = save->geometry();
        const int inside = qGray(under.pixel(box.left() + 3, box.top() + 3));
        const int outside = qGray(under.pixel(box.left() - 3, box.top() - 3));
        QVERIFY2(inside < outside * 0.6, qPrintable(QStringLiteral("%1 inside, %2 outside").arg(inside).arg(outside)));
    }
    QVERIFY(!visible(dialog->previousButton()));
    QVERIFY(visible(dialog->nextButton()));
    const QImage first = dialog->shownPicture().toImage();
    dialog->nextButton()->click();
    QCOMPARE(dialog->pictureIndex(), 1);
    QVERIFY(visible(dialog->previousButton()));
    QVERIFY(visible(dialog->nextButton()));
    QVERIFY(dialog->shownPicture().toImage() != first);
    dialog->nextButton()->click();
    QCOMPARE(dialog->pictureIndex(), 2);
    QVERIFY(!visible(dialog->nextButton()));
    dialog->onNextBtnClicked();
    QCOMPARE(dialog->pictureIndex(), 2);
    dialog->previousButton()->click();
    dialog->previousButton()->click();
    QCOMPARE(dialog->pictureIndex(), 0);
    QVERIFY(!visible(dialog->previousButton()));
    QCOMPARE(dialog->shownPicture().toImage(), first);
}

void TestAlarmEventDetailDialog::playButtonFollowsTheRecordings_data()
{
    QTest::addColumn<std::optional<int>>("clipFrom");
    QTest::addColumn<bool>("shown");
    QTest::newRow("from 5 s before") << std::optional<int>(-5) << true;
    QTest::newRow("from 10 s after") << std::optional<int>(10) << true;
    QTest::newRow("from 20 s after") << std::optional<int>(20) << false;
    QTest::newRow("no recording") << std::optional<int>() << false;
}

void TestAlarmEventDetailDialog::playButtonFollowsTheRecordings()
{
    QFETCH(std::optional<int>, clipFrom);
    QFETCH(bool, shown);
    const SimcloudDayEvent event = makeEvent(100000, 1);
    m_filed = fileEvent(event, clipFrom);
    QVERIFY(m_filed);
    QVERIFY(loadEvent(*m_filed));
    // The picture is cached before the dialog opens, so its answer comes
    // before the day's recordings do: the button must wait for them.
    PictureDownloadManager* pictures = PictureDownloadManager::getInstance();
    QSignalSpy fetched(pictures, &PictureDownloadManager::sendDownFinished);
    pictures->downAlarmPicture(m_filed->deviceId, m_filed->eventId, m_filed->time);
    QTRY_VERIFY_WITH_TIMEOUT(!pictures->getPictures(m_filed->eventId).isEmpty(), 10000);
    QSignalSpy days(RecordPlayVideoManager::getInstance(), &RecordPlayVideoManager::sendRecordVideoUpdate);

    AlarmEventDetailDialog dialog(m_filed->eventId);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(!days.isEmpty(), 10000);
    QTest::qWait(100);
    QCOMPARE(dialog.playButton()->isVisibleTo(&dialog), shown);
    if (!shown)
        return;
    dialog.playButton()->click();
    QVERIFY(dialog.playWidget());
    QVERIFY(!dialog.playButton()->isVisibleTo(&dialog));
    // A second click makes no second player.
    AlarmEventRecordPlayWidget* player = dialog.playWidget();
    dialog.onPlayBtnClicked();
    QCOMPARE(dialog.playWidget(), player);
}

void TestAlarmEventDetailDialog::playButtonWaitsForTheDeviceStorage()
{
    // A device table built afresh, as right after sign-in: until the front
    // door's storage card and package are answered it counts as having
    // neither, and its recordings are not asked for. The dialog asks again
    // once they are known.
    m_filed = fileEvent(makeEvent(100000, 1), -5);
    QVERIFY(m_filed);
    QVERIFY(loadEvent(*m_filed));
    DeviceManager::clear();
    DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(m_filed->deviceId);
    QVERIFY(device);
    QVERIFY(device->isNoCloudAndCard());
    QSignalSpy days(RecordPlayVideoManager::getInstance(), &RecordPlayVideoManager::sendRecordVideoUpdate);

    AlarmEventDetailDialog dialog(m_filed->eventId);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.playButton()->isVisibleTo(&dialog), 15000);
    QVERIFY(!device->isNoCloudAndCard());
    QVERIFY(!days.isEmpty());
}

// Today's recordings were cached before the event's clip was recorded (the
// playback page refreshes today when it is left): the dialog asks for today
// again, once, and shows the play button. A past day is complete and is not
// asked for again.
void TestAlarmEventDetailDialog::playButtonAsksTodayAgain()
{
    for (const bool today : {true, false}) {
        RecordPlayVideoManager::clear();
        const SimcloudDayEvent event = makeEvent(100000, 1);
        // At first the day's only clip starts 30 s after the event: no play.
        m_filed = fileEvent(event, 30);
        QVERIFY(m_filed);
        if (today)
            Clock::startAt(QDateTime(m_filed->date, QTime(12, 5)));
        RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
        // The store asks for a device's days once its storage is known.
        DeviceInfo* device = DeviceManager::getInstance()->getDeviceInfo(m_filed->deviceId);
        QVERIFY(device);
        QTRY_VERIFY_WITH_TIMEOUT(!device->isNoCloudAndCard(), 10000);
        store->getRecordList(m_filed->deviceId, m_filed->date);
        QTRY_VERIFY_WITH_TIMEOUT(store->isRecordListCached(m_filed->deviceId, m_filed->date), 10000);
        // Now the clip is on the cloud, from 5 s before the event.
        QVERIFY(fileEvent(event, -5));
        QVERIFY(loadEvent(*m_filed));

        AlarmEventDetailDialog dialog(m_filed->eventId);
        dialog.show();
        if (today) {
            QTRY_VERIFY_WITH_TIMEOUT(dialog.playButton()->isVisibleTo(&dialog), 10000);
        } else {
            QTest::qWait(1500);
            QVERIFY(!dialog.playButton()->isVisibleTo(&dialog));
        }
        Clock::reset();
    }
}

void TestAlarmEventDetailDialog::failedPictureToastsAndKeepsThePlayTest_data()
{
    QTest::addColumn<bool>("fetchFails");
    QTest::newRow("the fetch fails") << true;
    // Fetched, but the event's only picture is no picture.
    QTest::newRow("the only picture is corrupt") << false;
}

void TestAlarmEventDetailDialog::failedPictureToastsAndKeepsThePlayTest()
{
    QFETCH(bool, fetchFails);
    SimcloudDayEvent event = makeEvent(100000, 1);
    if (fetchFails)
        simcloud_fail_next("ZJ_DownOneCloudJpgFile", -1);
    else
        event.brokenPicture = 0;
    auto dialog = open(event, -5);
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("Image acquisition failed")), 10000);
    QCOMPARE(dialog->pictureCount(), 0);
    QVERIFY(!dialog->saveButton()->isVisibleTo(dialog.get()));
    QTRY_VERIFY_WITH_TIMEOUT(dialog->playButton()->isVisibleTo(dialog.get()), 10000);
    if (!fetchFails) {
        // The message list's row of the event shows the same placeholder,
        // saying why, where its Screenshot cell was empty.
        AlarmEventInfo info;
        info.deviceId = m_filed->deviceId;
        info.eventId = m_filed->eventId;
        info.start = m_filed->time;
        info.eventType = 100000;
        AlarmDeviceEventItemWidget row;
        row.setEventInfo(&info);
        // As the list does when the set is in: the dialog fetched it already.
        row.updateImageInfo();
        QCOMPARE(row.pictureButton()->toolTip(), QStringLiteral("Image acquisition failed"));
        QVERIFY(!row.pictureButton()->isEnabled());
    }
    // Saving without a picture does nothing.
    dropToasts();
    dialog->onDownBtnClicked();
    QVERIFY(toastTexts().isEmpty());
}

void TestAlarmEventDetailDialog::savesAndWithstandsBadInput_data()
{
    QTest::addColumn<QString>("deviceName"); // empty: the device's own
    QTest::addColumn<bool>("blockedFolder"); // the picture folder cannot be made
    QTest::addColumn<bool>("readableTime");
    QTest::addColumn<int>("brokenPicture"); // of three; -1 none
    QTest::addColumn<int>("pictures");      // shown
    QTest::addColumn<bool>("fullDisk");     // the disk fills before the last bytes are written
    QTest::addColumn<QString>("saved");     // "file" with `prefix`, "refused" or "nothing"
    QTest::addColumn<QString>("prefix");

    QTest::newRow("plain name") << QString() << false << true << -1 << 3 << false << "file"
                                << "Front Door_";
    QTest::newRow("name with a slash") << "Roof/Garden" << false << true << -1 << 3 << false << "file"
                                       << "Roof_Garden_";
    QTest::newRow("name with ..") << "../up" << false << true << -1 << 3 << false << "file"
                                  << "_up_";
    QTest::newRow("unwritable folder") << QString() << true << true << -1 << 3 << false << "refused"
                                       << "Front Door_";
    QTest::newRow("full disk") << QString() << false << true << -1 << 3 << true << "refused"
                               << "Front Door_";
    QTest::newRow("unreadable event time") << QString() << false << false << -1 << 0 << false << "nothing" << QString();
    QTest::newRow("broken JPEG") << QString() << false << true << 1 << 2 << false << "file"
                                 << "Front Door_";
}

void TestAlarmEventDetailDialog::savesAndWithstandsBadInput()
{
    QFETCH(QString, deviceName);
    QFETCH(bool, blockedFolder);
    QFETCH(bool, readableTime);
    QFETCH(int, brokenPicture);
    QFETCH(int, pictures);
    QFETCH(bool, fullDisk);
    QFETCH(QString, saved);
    QFETCH(QString, prefix);

    // The picture folder, fresh for each case. One that cannot be made,
    // whoever runs the test: its parent is a file.
    QTemporaryDir folder(m_shots.path() + "/caseXXXXXX");
    QString shots = folder.path();
    QFile blocker(folder.path() + "/blocker");
    if (blockedFolder) {
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("keep");
        blocker.close();
        shots = blocker.fileName() + "/shots";
    }
    ConfigManager::getInstance()->setScreenShotPath(shots);

    // A set of three pictures, one of them perhaps no JPEG, in a recording
    // from 5 s before the event; the dialog opens under the device's name
    // of the case.
    DeviceManager* devices = DeviceManager::getInstance();
    const QString oldName = devices->getDeviceName(kFrontDoor);
    if (!deviceName.isEmpty()) {
        QVERIFY(devices->modifyDeviceName(kFrontDoor, deviceName));
        QTRY_COMPARE_WITH_TIMEOUT(devices->getDeviceName(kFrontDoor), deviceName, 10000);
    }
    SimcloudDayEvent event = makeEvent(100000, 3);
    event.brokenPicture = brokenPicture;
    m_filed = fileEvent(event, -5);
    QSignalSpy failed(PictureDownloadManager::getInstance(), &PictureDownloadManager::sendDownFailed);
    std::unique_ptr<AlarmEventDetailDialog> dialog;
    if (m_filed && readableTime && loadEvent(*m_filed)) {
        dialog = std::make_unique<AlarmEventDetailDialog>(m_filed->eventId);
    } else if (m_filed && !readableTime) {
        // A record whose time did not read.
        AlarmEventInfo info;
        info.deviceId = m_filed->deviceId;
        info.eventType = 100000;
        info.eventId = m_filed->eventId;
        dialog = std::make_unique<AlarmEventDetailDialog>(info);
    }
    if (dialog)
        dialog->show();
    if (!deviceName.isEmpty()) {
        QVERIFY(devices->modifyDeviceName(kFrontDoor, oldName));
        QTRY_COMPARE_WITH_TIMEOUT(devices->getDeviceName(kFrontDoor), oldName, 10000);
    }
    QVERIFY(dialog);

    // The time, the rest of the set (each answer handled once), and the play
    // button only for a time that read.
    QCOMPARE(dialog->timeText(),
             readableTime ? "Alarm time: " + m_filed->time.toString("yyyy-MM-dd HH:mm:ss") : "Alarm time: ");
    if (pictures > 0)
        QVERIFY(waitPictures(dialog.get(), pictures));
    else
        QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 10000);
    QTest::qWait(300);
    QCOMPARE(dialog->pictureCount(), pictures);
    if (readableTime)
        QTRY_VERIFY_WITH_TIMEOUT(dialog->playButton()->isVisibleTo(dialog.get()), 10000);
    else
        QVERIFY(!dialog->playButton()->isVisibleTo(dialog.get()));
    QCOMPARE(dialog->saveButton()->isVisibleTo(dialog.get()), pictures > 0);

    // Save the second picture shown (the first when there is one).
    dropToasts();
    if (pictures > 1)
        dialog->nextButton()->click();
    // A full disk lets all but the picture's last byte be written: the
    // last ones are still in the file's buffer when it is closed.
    std::unique_ptr<FileSizeLimit> full;
    if (fullDisk) {
        QByteArray png;
        QBuffer encoded(&png);
        QVERIFY(encoded.open(QIODevice::WriteOnly) && dialog->shownPicture().save(&encoded, "PNG"));
        full = std::make_unique<FileSizeLimit>(png.size() - 1);
        QVERIFY(full->active());
    }
    if (pictures > 0)
        dialog->saveButton()->click();
    else
        dialog->onDownBtnClicked();
    full.reset();
    const QStringList toasts = toastTexts();
    const QStringList inFolder = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (saved == QLatin1String("file")) {
        QCOMPARE(inFolder.size(), 1);
        const QString name = inFolder.first();
        QVERIFY2(name.startsWith(prefix), qPrintable(name));
        QVERIFY(name.endsWith(".png"));
        const QString path = QDir(folder.path()).absoluteFilePath(name);
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32),
                 dialog->shownPicture().toImage().convertToFormat(QImage::Format_RGB32));
        QCOMPARE(toasts, QStringList {QStringLiteral("The image was saved successfully (%1)").arg(path)});
    } else if (saved == QLatin1String("refused")) {
        // Nothing written, the file in the way untouched, the path toasted.
        QCOMPARE(inFolder, blockedFolder ? QStringList {"blocker"} : QStringList());
        if (blockedFolder) {
            QVERIFY(blocker.open(QIODevice::ReadOnly));
            QCOMPARE(blocker.readAll(), QByteArray("keep"));
        }
        QCOMPARE(toasts.size(), 1);
        QVERIFY2(toasts.first().startsWith("Failed to save image (" + shots + "/" + prefix),
                 qPrintable(toasts.first()));
    } else {
        QCOMPARE(inFolder, QStringList());
        QVERIFY(toasts.isEmpty());
    }
    // Nothing landed beside the folder.
    QCOMPARE(QDir(m_shots.path()).entryList(QDir::Files), QStringList());
}

void TestAlarmEventDetailDialog::unknownIdLeavesAnEmptyDialog()
{
    AlarmEventDetailDialog dialog(QStringLiteral("no-such-event"));
    for (QLabel* label : dialog.findChildren<QLabel*>())
        QVERIFY2(label->text().isEmpty(), qPrintable(label->text()));
    QCOMPARE(dialog.topText(), QString());
    QVERIFY(dialog.thumbnails().isEmpty());
    QVERIFY(!dialog.playButton());
}

void TestAlarmEventDetailDialog::fullScreenTwiceRestartsTheClip()
{
    auto dialog = open(makeEvent(100000, 1), -10);
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->playButton()->isVisibleTo(dialog.get()), 10000);
    dialog->playButton()->click();
    AlarmEventRecordPlayWidget* player = dialog->playWidget();
    QVERIFY(player);
    AlarmEventRecordToolbarWidget* bar = player->toolbar();
    const QDateTime clipStart = m_filed->time.addSecs(-5);
    QCOMPARE(bar->clipStart(), clipStart);
    for (int round = 0; round < 2; ++round) {
        // Let the clip run on a little, so that a restart shows.
        bar->onTimeStamp(m_filed->deviceId, clipStart.addSecs(6).toSecsSinceEpoch());
        QCOMPARE(bar->slider()->value(), 6);
        bool inside = false;
        int valueInside = -1;
        QTimer::singleShot(300, [&] {
            FullDialog* full = dialog->fullDialog();
            inside = full && full->isVisible() && player->window() == full && bar->fullButton()->isChecked();
            valueInside = bar->slider()->value();
            bar->fullButton()->click();
        });
        bar->fullButton()->click();
        QVERIFY2(inside, qPrintable(QString::number(round)));
        QCOMPARE(valueInside, 0);
        QVERIFY(!dialog->fullDialog());
        QCOMPARE(player->window(), dialog.get());
        QVERIFY(player->isVisibleTo(dialog.get()));
        QVERIFY(!bar->fullButton()->isChecked());
        QCOMPARE(bar->clipStart(), clipStart);
        QCOMPARE(bar->slider()->value(), 0);
        QCOMPARE(dialog->playWidget(), player);
    }
}

void TestAlarmEventDetailDialog::survivesItsOpener_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("dialog") << false;
    QTest::newRow("full screen") << true;
}

void TestAlarmEventDetailDialog::survivesItsOpener()
{
    QFETCH(bool, fullScreen);
    auto page = std::make_unique<QWidget>();
    page->show();
    m_filed = fileEvent(makeEvent(100000, 1), -5);
    QVERIFY(m_filed);
    QVERIFY(loadEvent(*m_filed));
    QPointer<AlarmEventDetailDialog> dialog = new AlarmEventDetailDialog(m_filed->eventId, page.get());
    bool fullOpened = false;
    QTimer::singleShot(0, [&] {
        if (fullScreen && dialog) {
            QTRY_VERIFY_WITH_TIMEOUT(dialog->playButton()->isVisibleTo(dialog), 10000);
            dialog->playButton()->click();
            QTimer::singleShot(300, [&] {
                fullOpened = dialog && dialog->fullDialog() && dialog->fullDialog()->isVisible();
                page.reset(); // a poll or a logout deletes the opener mid-run
            });
            dialog->playWidget()->toolbar()->fullButton()->click();
            return;
        }
        page.reset();
    });
    dialog->exec();
    QVERIFY(!dialog);
    QVERIFY(!page);
    if (fullScreen)
        QVERIFY(fullOpened);
}

QTEST_MAIN(TestAlarmEventDetailDialog)
#include "tst_alarmeventdetaildialog.moc"
