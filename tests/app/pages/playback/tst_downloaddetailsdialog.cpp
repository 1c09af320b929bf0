// The download list against the real queue on simcloud: a row per job of the
// queue at opening, in its three states; rows follow progress and drop when
// a job ends; jobs queued later stay out; Cancel All stops every listed job,
// the close button none.
#include "../../media/JobTestSupport.h"
#include "BaseListWidget.h"
#include "ConfigManager.h"
#include "DateTimeLineEditFrame.h"
#include "DownloadDetailsDialog.h"
#include "DownloadDetailsItemWidget.h"
#include "DownloadTestSupport.h"
#include "GeneralVideoDownloadDialog.h"
#include "IconButton.h"
#include "UrlSeam.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kListCam = QString::fromLatin1(Playback::kCardCam);
// A fixed day (scripted days hold whatever the date is today): one hour of
// storage-card recording from 08:00.
const QDate kListDay(2025, 6, 20);

QDateTime listAt(const char* clock)
{
    return QDateTime(kListDay, QTime::fromString(QString::fromLatin1(clock), "HH:mm:ss"));
}

// The rows of the dialog, in list order.
QList<DownloadDetailsItemWidget*> listRows(DownloadDetailsDialog& dialog)
{
    QList<DownloadDetailsItemWidget*> list;
    BaseListWidget* view = dialog.listWidget();
    for (int i = 0; i < view->count(); ++i)
        if (auto* row = qobject_cast<DownloadDetailsItemWidget*>(view->itemWidget(view->item(i))))
            list.append(row);
    return list;
}

QStringList listStatuses(DownloadDetailsDialog& dialog)
{
    QStringList texts;
    for (DownloadDetailsItemWidget* row : listRows(dialog))
        texts << row->statusLabel()->text();
    return texts;
}

// The title bar's close button.
IconButton* titleCloseButton(QDialog& dialog)
{
    for (IconButton* button : dialog.findChildren<IconButton*>())
        if (button->toolTip() == QLatin1String("Closure"))
            return button;
    return nullptr;
}

} // namespace

class TestDownloadDetailsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void rowStates_data();
    void rowStates();
    void pacedTenMinutesShowTheirTotalThenFinish();
    void listIsTheQueueAtOpening();
    void cancelAllStopsEveryListedJob();
    void closeButtonStopsNothing();
    void rowButtonsStopAndOpenTheFolder();
    void aRefusedQueuedJobShowsItsFailureUntilRemoved();

private:
    // Queues one job per "HH:mm:ss" pair of the day, paced to a crawl.
    QList<int> queueSlow(const QList<QPair<const char*, const char*>>& ranges);

    std::unique_ptr<ModelSession> m_session;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestDownloadDetailsDialog::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(Playback::login());
    SimcloudDay script;
    script.card = {Downloads::span(kListDay, {"08:00:00", "09:00:00"})};
    QVERIFY(Downloads::loadDay(kListCam, kListDay, script));
}

void TestDownloadDetailsDialog::cleanupTestCase()
{
    RecordPlayVideoManager::clear();
    DeviceManager::clear();
    m_session.reset();
}

void TestDownloadDetailsDialog::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    ConfigManager::getInstance()->setRecordDownloadPath(m_folder->path());
}

void TestDownloadDetailsDialog::cleanup()
{
    UrlSeam::reset();
    QVERIFY(Downloads::emptyQueue());
    Downloads::takeToasts();
}

QList<int> TestDownloadDetailsDialog::queueSlow(const QList<QPair<const char*, const char*>>& ranges)
{
    simcloud_media_set_download_pace(1);
    QList<int> ids;
    for (const auto& range : ranges)
        ids << MediaVideoDownloadManager::getInstance()->addDownloadItem(
            kListCam, listAt(range.first), listAt(range.second), win::PlayStreamTfCard, m_folder->path());
    return ids;
}

// Milliseconds of recording, shown as whole seconds cut, not rounded; the
// bar at the millisecond values, or busy while the total is not known.
void TestDownloadDetailsDialog::rowStates_data()
{
    QTest::addColumn<bool>("downloading");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("barMaximum");
    QTest::addColumn<int>("barValue");
    QTest::newRow("waiting") << false << 0 << 0 << "Waiting to Download" << 100 << 0;
    QTest::newRow("65.4 of 120 s") << true << 65400 << 120000 << "Downloaded 65(s)/Total 120(s)" << 120000 << 65400;
    QTest::newRow("just short of the end")
        << true << 599999 << 600000 << "Downloaded 599(s)/Total 600(s)" << 600000 << 599999;
    QTest::newRow("total 0") << true << 12345 << 0 << "Downloaded 12(s)/total (unknown)" << 0 << 0;
}

void TestDownloadDetailsDialog::rowStates()
{
    QFETCH(bool, downloading);
    QFETCH(int, progress);
    QFETCH(int, total);
    QFETCH(QString, status);
    QFETCH(int, barMaximum);
    QFETCH(int, barValue);
    // An id the queue does not know: the row shows only what it is given.
    DownloadDetailsItemWidget row(4242);
    row.showState(downloading, progress, total);
    QCOMPARE(row.statusLabel()->text(), status);
    QCOMPARE(row.progressBar()->minimum(), 0);
    QCOMPARE(row.progressBar()->maximum(), barMaximum);
    if (barMaximum > 0)
        QCOMPARE(row.progressBar()->value(), barValue);
}

// Ten minutes queued through the range dialog, at 120 times real time: the
// row shows the total of 600 s while the job runs, then drops as the queue
// reports the job finished; the file holds the ten minutes.
void TestDownloadDetailsDialog::pacedTenMinutesShowTheirTotalThenFinish()
{
    if (!jobtest::haveFfprobe())
        QSKIP("ffprobe is not installed");
    simcloud_media_set_download_pace(120);
    GeneralVideoDownloadDialog range(kListCam, kListDay);
    range.startField()->getDateTimeEdit()->setDateTime(listAt("08:10:00"));
    range.endField()->getDateTimeEdit()->setDateTime(listAt("08:20:00"));
    range.show();
    QSignalSpy finished(MediaVideoDownloadManager::getInstance(), &MediaVideoDownloadManager::sendDownloadFinished);
    QTest::mouseClick(Downloads::button(&range, "Confirm"), Qt::LeftButton);
    QCOMPARE(range.queuedCount(), 1);

    DownloadDetailsDialog dialog;
    dialog.show();
    QCOMPARE(listRows(dialog).size(), 1);
    const QString day = kListDay.toString(Qt::ISODate);
    QCOMPARE(listRows(dialog).at(0)->titleLabel()->text(), day + " 08:10:00~" + day + " 08:20:00");
    const QRegularExpression running(QStringLiteral("^Downloaded (\\d+)\\(s\\)/Total 600\\(s\\)$"));
    QTRY_VERIFY_WITH_TIMEOUT(!listRows(dialog).isEmpty() && running.match(listStatuses(dialog).at(0)).hasMatch(),
                             10000);
    const int seconds = running.match(listStatuses(dialog).at(0)).captured(1).toInt();
    QVERIFY2(seconds >= 10 && seconds < 600, qPrintable(listStatuses(dialog).at(0)));
    QCOMPARE(listRows(dialog).at(0)->progressBar()->maximum(), 600000);

    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.at(0).at(1).toString(), day + " 08:10:00~" + day + " 08:20:00");
    QCOMPARE(dialog.listWidget()->count(), 0);
    const QStringList files = QDir(m_folder->path()).entryList({QStringLiteral("*.mp4")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const qint64 duration = jobtest::probedDurationMs(QDir(m_folder->path()).filePath(files.at(0)));
    QVERIFY2(qAbs(duration - 600000) <= 1000, qPrintable(QString::number(duration)));
}

// The rows are the queue's jobs at opening, two running and one waiting;
// a job queued while the dialog is open stays out until it opens again.
void TestDownloadDetailsDialog::listIsTheQueueAtOpening()
{
    const QList<int> ids = queueSlow({{"08:00:00", "08:10:00"}, {"08:10:00", "08:20:00"}, {"08:20:00", "08:30:00"}});
    {
        DownloadDetailsDialog dialog;
        dialog.show();
        QCOMPARE(dialog.listWidget()->getAllData(), (QList<QVariant> {ids[0], ids[1], ids[2]}));
        const QStringList texts = listStatuses(dialog);
        QVERIFY2(texts.at(0).startsWith("Downloaded ") && texts.at(1).startsWith("Downloaded "),
                 qPrintable(texts.join('|')));
        QCOMPARE(texts.at(2), QStringLiteral("Waiting to Download"));
        queueSlow({{"08:30:00", "08:40:00"}});
        QCOMPARE(dialog.listWidget()->count(), 3);
    }
    DownloadDetailsDialog again;
    QCOMPARE(again.listWidget()->count(), 4);
}

// Cancel All with two running and one waiting: every job stops (the waiting
// one too, though the first stop starts it), no row is left, the dialog
// closes rejected.
void TestDownloadDetailsDialog::cancelAllStopsEveryListedJob()
{
    queueSlow({{"08:00:00", "08:10:00"}, {"08:10:00", "08:20:00"}, {"08:20:00", "08:30:00"}});
    QVERIFY(jobtest::waitBlocking([] { return simcloud_media_running_jobs() == 2; }));
    DownloadDetailsDialog dialog;
    dialog.show();
    QCOMPARE(dialog.listWidget()->count(), 3);
    QTest::mouseClick(Downloads::button(&dialog, "Cancel All"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.listWidget()->count(), 0);
    QVERIFY(MediaVideoDownloadManager::getInstance()->getDownInfoList().isEmpty());
    QVERIFY(jobtest::waitBlocking([] { return simcloud_media_running_jobs() == 0; }));
    // Nothing posted late brings a row or a job back.
    QVERIFY(jobtest::drainGui());
    QCOMPARE(dialog.listWidget()->count(), 0);
    QVERIFY(MediaVideoDownloadManager::getInstance()->getDownInfoList().isEmpty());
}

void TestDownloadDetailsDialog::closeButtonStopsNothing()
{
    const QList<int> ids = queueSlow({{"08:00:00", "08:10:00"}, {"08:10:00", "08:20:00"}});
    DownloadDetailsDialog dialog;
    dialog.show();
    IconButton* close = titleCloseButton(dialog);
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(MediaVideoDownloadManager::getInstance()->getDownInfoList().size(), 2);
    QCOMPARE(simcloud_media_running_jobs(), 2);
    QVERIFY(MediaVideoDownloadManager::getInstance()->getDownInfo(ids[0])->isDownloading());
}

// A row's stop button stops its job once the click is handled; its folder
// button opens the job's folder through the URL seam while the job is known.
void TestDownloadDetailsDialog::rowButtonsStopAndOpenTheFolder()
{
    QList<QUrl> opened;
    bool desktopOpens = true;
    UrlSeam::setHandler([&](const QUrl& url) {
        opened.append(url);
        return desktopOpens;
    });
    const QList<int> ids = queueSlow({{"08:00:00", "08:10:00"}, {"08:10:00", "08:20:00"}});
    DownloadDetailsDialog dialog;
    dialog.show();
    QList<DownloadDetailsItemWidget*> list = listRows(dialog);
    QCOMPARE(list.size(), 2);
    Downloads::takeToasts();
    QTest::mouseClick(list.at(1)->openFileButton(), Qt::LeftButton);
    QCOMPARE(opened, (QList<QUrl> {QUrl::fromLocalFile(m_folder->path())}));
    QVERIFY(Downloads::takeToasts().isEmpty());
    // Where nothing opens folders, the click says so and names the folder.
    desktopOpens = false;
    QTest::mouseClick(list.at(1)->openFileButton(), Qt::LeftButton);
    desktopOpens = true;
    QCOMPARE(opened.size(), 2);
    QCOMPARE(Downloads::takeToasts(),
             QStringList {
                 QStringLiteral("The folder could not be opened: %1").arg(QDir::toNativeSeparators(m_folder->path()))});
    opened.removeLast();

    QTest::mouseClick(list.at(0)->closeButton(), Qt::LeftButton);
    // Queued: the row is still there right after the click.
    QCOMPARE(dialog.listWidget()->count(), 2);
    QTRY_COMPARE(dialog.listWidget()->getAllData(), (QList<QVariant> {ids[1]}));
    QVERIFY(!MediaVideoDownloadManager::getInstance()->getDownInfo(ids[0]));
    QVERIFY(MediaVideoDownloadManager::getInstance()->getDownInfo(ids[1]));

    // A job gone behind the dialog's back: its folder opens nothing, and its
    // stop button still takes the row away.
    DownloadDetailsItemWidget* left = listRows(dialog).at(0);
    {
        const QSignalBlocker deaf(MediaVideoDownloadManager::getInstance());
        MediaVideoDownloadManager::getInstance()->stopDownload(ids[1]);
    }
    QTest::mouseClick(left->openFileButton(), Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QTest::mouseClick(left->closeButton(), Qt::LeftButton);
    QTRY_COMPARE(dialog.listWidget()->count(), 0);
}

// Two jobs run and a third waits for a folder that is then deleted: when a
// place frees, its start is refused, and its row says so, with the reason,
// until the user removes it.
void TestDownloadDetailsDialog::aRefusedQueuedJobShowsItsFailureUntilRemoved()
{
    const QString doomed = m_folder->path() + "/doomed";
    QVERIFY(QDir().mkpath(doomed));
    const QList<int> ids = queueSlow({{"08:00:00", "08:10:00"}, {"08:10:00", "08:20:00"}});
    const int waiting = MediaVideoDownloadManager::getInstance()->addDownloadItem(
        kListCam, listAt("08:20:00"), listAt("08:30:00"), win::PlayStreamTfCard, doomed);
    QVERIFY(QDir(doomed).removeRecursively());
    DownloadDetailsDialog dialog;
    dialog.show();
    QCOMPARE(listStatuses(dialog).at(2), QStringLiteral("Waiting to Download"));

    QTest::mouseClick(listRows(dialog).at(0)->closeButton(), Qt::LeftButton);
    QTRY_COMPARE(dialog.listWidget()->getAllData(), (QList<QVariant> {ids[1], waiting}));
    DownloadDetailsItemWidget* failed = listRows(dialog).at(1);
    QCOMPARE(failed->statusLabel()->text(),
             QStringLiteral("Download failed: The folder %1 does not exist").arg(QDir::toNativeSeparators(doomed)));
    QVERIFY(failed->progressBar()->isHidden());
    MediaDownloadInfo* job = MediaVideoDownloadManager::getInstance()->getDownInfo(waiting);
    QVERIFY(job && job->isFailed() && !job->isDownloading());
    // Reopened, the list shows the failure again.
    {
        DownloadDetailsDialog again;
        QCOMPARE(listStatuses(again).at(1), failed->statusLabel()->text());
    }

    QTest::mouseClick(failed->closeButton(), Qt::LeftButton);
    QTRY_COMPARE(dialog.listWidget()->getAllData(), (QList<QVariant> {ids[1]}));
    QVERIFY(!MediaVideoDownloadManager::getInstance()->getDownInfo(waiting));
}

QTEST_MAIN(TestDownloadDetailsDialog)
#include "tst_downloaddetailsdialog.moc"
