// A device that leaves the signed-in account while the playback page plays
// it and one of its downloads runs: its owner stops sharing it, or deletes it,
// from the owner's own client. The card stops and says why, a click on the
// axis plays nothing, an open download dialog closes, and the download stops,
// told as stopped, its temporary files gone and its finished file kept.
#include "../../model/ModelSession.h"

#include "DeviceManager.h"
#include "EventVideoDownloadDialog.h"
#include "GeneralVideoDownloadDialog.h"
#include "MediaVideoDownloadManager.h"
#include "MsgTipToast.h"
#include "PlayController.h"
#include "PlayMask.h"
#include "RecordPlayCardWidget.h"
#include "RecordPlayView.h"
#include "RecordPlayVideoManager.h"
#include "RecordPlayerManager.h"
#include "RecordTimeAxisWidget.h"
#include "RecordTimeToolView.h"
#include "RecordToolBarsView.h"
#include "RecordWindow.h"
#include "ScriptedDays.h"
#include "simcloud_media_control.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The owner shares its yard camera with the viewer, who signs in.
const char* const kWorld = R"({
  "accounts": [
    {"userId": "u32000001", "mobile": "86-13700000041", "password": "Wardeye_2026", "nickName": "Owner"},
    {"userId": "u32000002", "mobile": "86-13700000042", "password": "Wardeye_2026", "nickName": "Viewer"}],
  "groups": [
    {"id": "g1", "name": "Yard", "owner": "u32000001", "members": ["u32000002"]},
    {"id": "g2", "name": "Own", "owner": "u32000002", "members": []}],
  "devices": [
    {"id": "LV00000001", "owner": "u32000001", "group": "g1", "name": "Yard Cam", "storageCard": {"totalMB": 32768}},
    {"id": "LV00000002", "owner": "u32000002", "group": "g2", "name": "Porch Cam", "storageCard": {"totalMB": 32768}}]
})";
constexpr const char* kViewer = "13700000042";
constexpr const char* kViewerId = "u32000002";
constexpr const char* kYardCam = "LV00000001";

int recordStreamsOf(const char* deviceId)
{
    int count = 0;
    for (const SimcloudRequest& request : simcloud_requests("ZJ_CreatRecordStream"))
        count += !request.args.empty() && request.args.at(0) == deviceId;
    return count;
}

// The files in the folder, by name; the temporary ones are hidden.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestDeviceLeftTheAccount : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void playbackAndDownloadLetTheDeviceGo_data();
    void playbackAndDownloadLetTheDeviceGo();

private:
    std::unique_ptr<ModelSession> m_session;
};

void TestDeviceLeftTheAccount::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
}

void TestDeviceLeftTheAccount::cleanupTestCase()
{
    simcloud_media_clear_days();
    RecordPlayVideoManager::clear();
    DeviceManager::clear();
    m_session.reset();
}

void TestDeviceLeftTheAccount::cleanup()
{
    simcloud_media_set_download_pace(0);
    MediaVideoDownloadManager::getInstance()->clear();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* toast = qobject_cast<MsgTipToast*>(widget))
            delete toast;
}

void TestDeviceLeftTheAccount::playbackAndDownloadLetTheDeviceGo_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("sharing stopped") << false;
    QTest::newRow("deleted by its owner") << true;
}

void TestDeviceLeftTheAccount::playbackAndDownloadLetTheDeviceGo()
{
    QFETCH(bool, deleted);
    // A fresh world and sign-in for each case: the last one took the camera.
    RecordPlayVideoManager::clear();
    DeviceManager::clear();
    QVERIFY(ModelSession::loginWorld(kWorld, QString::fromLatin1(kViewer)));
    DeviceManager* devices = DeviceManager::getInstance();
    QTRY_VERIFY_WITH_TIMEOUT(devices->getDeviceInfo(kYardCam) && devices->getDeviceInfo(kYardCam)->hasTfCard(), 10000);

    // Yesterday: a short stretch, then a long one.
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    SimcloudDay script;
    script.card = {{scripted::at(day, "06:00:00"), scripted::at(day, "06:00:06")},
                   {scripted::at(day, "06:00:20"), scripted::at(day, "06:30:00")}};
    QVERIFY(simcloud_media_script_day(kYardCam, day, script));
    const QDate date = QDate::fromString(QString::fromStdString(day), Qt::ISODate);
    auto timeAt = [&](const char* clock) { return QDateTime::fromMSecsSinceEpoch(scripted::at(day, clock)); };

    RecordWindow page;
    page.resize(1280, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.recordVideo(kYardCam, date);
    RecordPlayCardWidget* card = page.playView()->card();
    QTRY_VERIFY_WITH_TIMEOUT(card->showsVideo(), 20000);

    // The download writes the short stretch at once and the long one slowly.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    simcloud_media_set_download_pace(20);
    MediaVideoDownloadManager* queue = MediaVideoDownloadManager::getInstance();
    QSignalSpy files(queue, &MediaVideoDownloadManager::sendDownloadFileFinished);
    QSignalSpy stopped(queue, &MediaVideoDownloadManager::sendDownloadStopped);
    QSignalSpy failed(queue, &MediaVideoDownloadManager::sendDownloadFailed);
    const int job = queue->addDownloadItem(kYardCam, timeAt("06:00:00"), timeAt("06:30:00"), win::PlayStreamTfCard,
                                           folder.path());
    QTRY_COMPARE_WITH_TIMEOUT(files.count(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(filesIn(folder.path()).filter(QStringLiteral(".tmp")).size() > 0, 10000);
    const QStringList finished = filesIn(folder.path()).filter(QRegularExpression(QStringLiteral("\\.(mp4|data)$")));
    QVERIFY(!finished.isEmpty());

    // A download dialog is open on the device when it leaves.
    QPointer<GeneralVideoDownloadDialog> dialog;
    QTimer::singleShot(0, &page, [&] {
        dialog = page.findChild<GeneralVideoDownloadDialog*>();
        QVERIFY(dialog);
        if (deleted)
            QVERIFY(simcloud_owner_delete_device(kYardCam));
        else
            QVERIFY(simcloud_owner_stop_sharing(kYardCam, kViewerId));
    });
    // Should the device never leave, the dialog goes all the same.
    QTimer::singleShot(20000, &page, [&] {
        if (dialog)
            dialog->reject();
    });
    const int jobsBefore = queue->getDownInfoList().size();
    emit page.toolBars()->sendDownloadGeneralVideo();
    // The dialog closed unanswered: nothing more was queued.
    QVERIFY(!dialog);
    QCOMPARE(queue->getDownInfoList().size(), jobsBefore);

    QTRY_VERIFY_WITH_TIMEOUT(!devices->exist(kYardCam), 10000);
    // The card let the device go and says why.
    QVERIFY(page.currentDeviceId().isEmpty());
    QVERIFY(!card->isPlaying());
    QVERIFY(!RecordPlayerManager::getInstance()->getPlayer(kYardCam));
    QCOMPARE(card->getMaskState(), PlayMask::DeviceLeft);
    QCOMPARE(card->getMask()->text(), QStringLiteral("This device is no longer in your account"));
    // A click on the axis plays nothing.
    const int streams = recordStreamsOf(kYardCam);
    RecordTimeAxisWidget* axis = page.timeTool()->timeAxis();
    const int x = axis->getTimePos(QTime(6, 10, 0));
    QTest::mousePress(axis, Qt::LeftButton, Qt::NoModifier, QPoint(x, 30));
    QTest::mouseRelease(axis, Qt::LeftButton, Qt::NoModifier, QPoint(x, 30));
    QTest::qWait(RecordWindow::kStartDelayMs + 300);
    QCOMPARE(recordStreamsOf(kYardCam), streams);
    QTRY_COMPARE_WITH_TIMEOUT(simcloud_media_open_streams(), 0, 10000);

    // The download stopped, told as stopped and not as failed; it stays
    // listed, its finished files stay and its temporary ones are gone.
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(stopped.first().at(0).toInt(), job);
    QCOMPARE(stopped.first().at(2).toString(), QStringLiteral("The device is no longer in your account"));
    QCOMPARE(failed.count(), 0);
    MediaDownloadInfo* info = queue->getDownInfo(job);
    QVERIFY(info);
    QVERIFY(info->isStopped());
    QCOMPARE(queue->activeCount(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(filesIn(folder.path()), finished, 5000);
    QTest::qWait(500);
    QCOMPARE(files.count(), 1);
    QCOMPARE(filesIn(folder.path()), finished);
}

QTEST_MAIN(TestDeviceLeftTheAccount)
#include "tst_devicelefttheaccount.moc"
