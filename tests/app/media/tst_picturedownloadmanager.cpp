// Event pictures against the library on simcloud: one fetch per file id that
// answers every asker, broken pictures left out, failures and cancels,
// managers deleted while a fetch is out, and the bounded cache of sets.
#include "../model/ModelSession.h"
#include "JobTestSupport.h"
#include "PictureDownloadManager.h"
#include "SdkManager.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <cstdlib>
#include <memory>

namespace {

constexpr const char* kFace = "ZJ_DownOneCloudFaceFile";
constexpr const char* kAlarm = "ZJ_DownOneCloudJpgFile";

QList<QSize> sizesOf(const QList<QPixmap>& pixmaps)
{
    QList<QSize> sizes;
    for (const QPixmap& pixmap : pixmaps)
        sizes.append(pixmap.size());
    return sizes;
}

// The mean difference of a channel between a small picture and a large one
// scaled down to its size (0 to 255).
double meanDifference(const QImage& small, const QImage& large)
{
    const QImage a = small.convertToFormat(QImage::Format_RGB32);
    const QImage b = large.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

class TestPictureDownloadManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void twoAskersCauseOneFetchAndBothGetThePictures_data();
    void twoAskersCauseOneFetchAndBothGetThePictures();
    void aPictureThatIsNoJpegIsLeftOut();
    void aFailedFetchIsDroppedAndFetchedAgain_data();
    void aFailedFetchIsDroppedAndFetchedAgain();
    void theLastAskerToWithdrawCancelsTheFetch();
    void destroyedWhileFetching();
    void theFetchedSetsAreABoundedCache();
    void signingOutGivesBackEverySet();

private:
    // Asks for the face set (or the alarm snapshot) of the found events.
    void ask(PictureDownloadManager& manager, bool face) const;
    QString fileIdOf(bool face) const { return face ? QString::fromStdString(m_face.faceId) : m_alarmId; }

    std::unique_ptr<ModelSession> m_session;
    QString m_faceDevice;
    SimcloudMediaEvent m_face;
    QString m_alarmDevice;
    SimcloudMediaEvent m_alarm;
    QString m_alarmId;
};

void TestPictureDownloadManager::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginDemo());
    QVERIFY(jobtest::findEvent([](const SimcloudMediaEvent& e) { return e.type == 100002 && !e.faceId.empty(); },
                               m_faceDevice, m_face));
    QVERIFY(jobtest::findEvent([](const SimcloudMediaEvent& e) { return e.type != 100002; }, m_alarmDevice, m_alarm));
    m_alarmId = QString::fromStdString(m_alarm.id);
}

void TestPictureDownloadManager::cleanupTestCase()
{
    m_session.reset();
}

void TestPictureDownloadManager::init()
{
    simcloud_reset();
    simcloud_media_reset();
    // The reset forgets the scripted days that hold the events: again.
    QVERIFY(scripted::scriptPlainDay(m_faceDevice.toStdString(), m_face.time.substr(0, 10)));
    QVERIFY(scripted::scriptPlainDay(m_alarmDevice.toStdString(), m_alarm.time.substr(0, 10)));
}

void TestPictureDownloadManager::ask(PictureDownloadManager& manager, bool face) const
{
    const SimcloudMediaEvent& event = face ? m_face : m_alarm;
    const QDateTime time = QDateTime::fromString(QString::fromStdString(event.time), "yyyy-MM-dd HH:mm:ss");
    if (face)
        manager.downFacePicture(m_faceDevice, fileIdOf(true), time);
    else
        manager.downAlarmPicture(m_alarmDevice, fileIdOf(false), time);
}

void TestPictureDownloadManager::twoAskersCauseOneFetchAndBothGetThePictures_data()
{
    QTest::addColumn<bool>("face");
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<QSize>("thumbnail"); // the first picture's, within 160x160
    QTest::newRow("face set") << true << QList<QSize> {QSize(160, 160), QSize(640, 360)} << QSize(160, 160);
    QTest::newRow("alarm snapshot") << false << QList<QSize> {QSize(640, 360)} << QSize(160, 90);
}

void TestPictureDownloadManager::twoAskersCauseOneFetchAndBothGetThePictures()
{
    QFETCH(bool, face);
    QFETCH(QList<QSize>, sizes);
    QFETCH(QSize, thumbnail);
    const char* function = face ? kFace : kAlarm;
    const QString fileId = fileIdOf(face);
    simcloud_delay_next(function, 300);

    PictureDownloadManager manager;
    QSignalSpy finished(&manager, &PictureDownloadManager::sendDownFinished);
    ask(manager, face);
    ask(manager, face);
    // The second asker is not answered before the pictures are there.
    QVERIFY(finished.isEmpty());
    QVERIFY(manager.getPictures(fileId).isEmpty());
    QVERIFY(manager.getThumbnail(fileId).isNull());
    QCOMPARE(simcloud_requests(function).size(), size_t(1));

    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), fileId);
    QCOMPARE(sizesOf(manager.getPictures(fileId)), sizes);
    // A thumbnail of the first, alike but for its size.
    const QPixmap small = manager.getThumbnail(fileId);
    QCOMPARE(small.size(), thumbnail);
    QVERIFY2(
        meanDifference(small.toImage(), manager.getPictures(fileId).first().toImage()) < 8,
        qPrintable(QString::number(meanDifference(small.toImage(), manager.getPictures(fileId).first().toImage()))));

    // Later askers are answered from the cache, inside the call.
    ask(manager, face);
    QCOMPARE(finished.size(), 2);
    QCOMPARE(simcloud_requests(function).size(), size_t(1));
    QVERIFY(jobtest::drainGui());
    QCOMPARE(finished.size(), 2);
}

void TestPictureDownloadManager::aPictureThatIsNoJpegIsLeftOut()
{
    simcloud_media_set_broken_face_picture(0);
    PictureDownloadManager manager;
    QSignalSpy finished(&manager, &PictureDownloadManager::sendDownFinished);
    ask(manager, true);
    QVERIFY(finished.wait(10000));
    QCOMPARE(sizesOf(manager.getPictures(fileIdOf(true))), (QList<QSize> {QSize(640, 360)}));
    QCOMPARE(manager.getThumbnail(fileIdOf(true)).size(), QSize(160, 90));
}

void TestPictureDownloadManager::aFailedFetchIsDroppedAndFetchedAgain_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("refused at once") << true;
    QTest::newRow("failed later") << false;
}

void TestPictureDownloadManager::aFailedFetchIsDroppedAndFetchedAgain()
{
    QFETCH(bool, refused);
    PictureDownloadManager manager;
    QSignalSpy failed(&manager, &PictureDownloadManager::sendDownFailed);
    QSignalSpy finished(&manager, &PictureDownloadManager::sendDownFinished);
    if (refused) {
        simcloud_fail_next(kAlarm, -1);
        ask(manager, false);
    } else {
        // No event at that moment: the library answers with a failure.
        manager.downAlarmPicture(m_alarmDevice, m_alarmId,
                                 QDateTime::fromString("2001-01-01 00:00:00", "yyyy-MM-dd HH:mm:ss"));
    }
    QVERIFY(failed.wait(10000));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), m_alarmId);
    QVERIFY(finished.isEmpty());
    QCOMPARE(manager.getPictureInfo(m_alarmId), nullptr);

    ask(manager, false);
    QCOMPARE(simcloud_requests(kAlarm).size(), size_t(2));
    QVERIFY(finished.wait(10000));
    QCOMPARE(manager.getPictures(m_alarmId).size(), 1);
}

void TestPictureDownloadManager::theLastAskerToWithdrawCancelsTheFetch()
{
    simcloud_delay_next(kFace, 500);
    PictureDownloadManager manager;
    QSignalSpy finished(&manager, &PictureDownloadManager::sendDownFinished);
    const QString fileId = fileIdOf(true);
    manager.cancelDown("never-asked");
    ask(manager, true);
    ask(manager, true);
    manager.cancelDown(fileId);
    QVERIFY(manager.getPictureInfo(fileId));
    manager.cancelDown(fileId);
    QCOMPARE(manager.getPictureInfo(fileId), nullptr);
    QCOMPARE(simcloud_requests("ZJ_CancleDownCloudJpgFile").size(), size_t(1));
    // Deliberately a fixed time, longer than a fetch takes: a cancelled
    // fetch may finish nothing.
    QTest::qWait(700);
    QVERIFY(jobtest::drainGui());
    QVERIFY(finished.isEmpty());

    // A finished fetch stays through a cancel.
    ask(manager, true);
    QVERIFY(finished.wait(10000));
    manager.cancelDown(fileId);
    QCOMPARE(manager.getPictures(fileId).size(), 2);
}

void TestPictureDownloadManager::destroyedWhileFetching()
{
    // One fetch still waiting for the library, one whose answer is on its
    // way, one answered before its request returned.
    simcloud_delay_next(kFace, 2000);
    simcloud_answer_before_return_next(kAlarm);
    auto* manager = new PictureDownloadManager;
    ask(*manager, true);
    ask(*manager, false);
    delete manager;
    QVERIFY(jobtest::drainGui());
    QTRY_COMPARE_WITH_TIMEOUT(simcloud_media_running_jobs(), 0, 5000);

    manager = new PictureDownloadManager;
    ask(*manager, false);
    PictureDownInfo* fetch = manager->getPictureInfo(m_alarmId);
    QVERIFY(jobtest::waitBlocking([fetch] { return !fetch->isDowning(); }));
    delete manager;
    QVERIFY(jobtest::drainGui());
}

void TestPictureDownloadManager::theFetchedSetsAreABoundedCache()
{
    // The snapshot is found by its device and time: each file id is a set
    // of its own.
    PictureDownloadManager manager;
    QSignalSpy finished(&manager, &PictureDownloadManager::sendDownFinished);
    const QDateTime time = QDateTime::fromString(QString::fromStdString(m_alarm.time), "yyyy-MM-dd HH:mm:ss");
    auto idOf = [](int n) { return QStringLiteral("set-%1").arg(n); };
    // Each is shown at full size once.
    auto fetch = [&](int n) {
        manager.downAlarmPicture(m_alarmDevice, idOf(n), time);
        return finished.wait(10000) && sizesOf(manager.getPictures(idOf(n))) == QList<QSize> {QSize(640, 360)};
    };
    const int kept = PictureDownloadManager::kKeptSets;
    for (int n = 0; n < kept; ++n)
        QVERIFY(fetch(n));
    QCOMPARE(manager.keptSetCount(), kept);
    QCOMPARE(manager.decodedSetCount(), PictureDownloadManager::kDecodedSets);

    // Used again, the first set goes last; the next oldest go first.
    QVERIFY(!manager.getThumbnail(idOf(0)).isNull());
    QVERIFY(fetch(kept));
    QVERIFY(fetch(kept + 1));
    QCOMPARE(manager.keptSetCount(), kept);
    QVERIFY(manager.getPictureInfo(idOf(0)));
    QCOMPARE(manager.getPictureInfo(idOf(1)), nullptr);
    QCOMPARE(manager.getPictureInfo(idOf(2)), nullptr);
    // A set whose full pictures were given back decodes them again.
    QCOMPARE(sizesOf(manager.getPictures(idOf(3))), (QList<QSize> {QSize(640, 360)}));
    QCOMPARE(manager.decodedSetCount(), PictureDownloadManager::kDecodedSets);
    // A set that went is fetched again when asked for.
    const size_t asked = simcloud_requests(kAlarm).size();
    manager.downAlarmPicture(m_alarmDevice, idOf(1), time);
    QCOMPARE(simcloud_requests(kAlarm).size(), asked + 1);
    QVERIFY(finished.wait(10000));
}

void TestPictureDownloadManager::signingOutGivesBackEverySet()
{
    PictureDownloadManager* manager = PictureDownloadManager::getInstance();
    QSignalSpy finished(manager, &PictureDownloadManager::sendDownFinished);
    ask(*manager, false);
    QVERIFY(finished.wait(10000));
    QVERIFY(!manager->getPictures(m_alarmId).isEmpty());
    // A fetch still out stays with its asker.
    simcloud_delay_next(kFace, 1000);
    ask(*manager, true);
    emit SdkManager::getInstance()->sendLogout();
    QCOMPARE(manager->keptSetCount(), 0);
    QCOMPARE(manager->decodedSetCount(), 0);
    QCOMPARE(manager->getPictureInfo(m_alarmId), nullptr);
    QVERIFY(manager->getPictureInfo(fileIdOf(true)));
    manager->cancelDown(fileIdOf(true));
    QVERIFY(jobtest::drainGui());
}

QTEST_MAIN(TestPictureDownloadManager)
#include "tst_picturedownloadmanager.moc"
