// The time-range download dialog against the timeline store on scripted
// days: the start may run to a second before the day's recordings stop, the
// end follows the start within two hours, a chosen folder is checked and then
// kept even on Cancel, and OK queues only what it can, saying why it will not otherwise.
#include "ConfigManager.h"
#include "DateTimeLineEditFrame.h"
#include "DownloadTestSupport.h"
#include "FileDialogSeam.h"
#include "GeneralVideoDownloadDialog.h"
#include "IconButton.h"
#include "LineEditFrame.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kRangeCam = QString::fromLatin1(Playback::kCardCam);
// Fixed days: scripted days hold whatever the date is today. Each case has a
// day of its own, so that no case reads another's cached list.
const QDate kRangeContinuousDay(2025, 6, 16);
const QDate kRangeSlicesDay(2025, 6, 17);
const QDate kRangeEmptyDay(2025, 6, 18);
const QDate kRangeLateDay(2025, 6, 19);

QString rangeClock(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

QString rangeDayAndClock(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("MM-dd HH:mm:ss"));
}

bool loadRangeSpans(const QDate& date, const QVector<Downloads::Span>& spans)
{
    SimcloudDay script;
    for (const Downloads::Span& s : spans)
        script.card.push_back(Downloads::span(date, s));
    return Downloads::loadDay(kRangeCam, date, script);
}

} // namespace

class TestGeneralVideoDownloadDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void boundsOfTheDay_data();
    void boundsOfTheDay();
    void endFollowsTheStart_data();
    void endFollowsTheStart();
    void anUncachedDayIsAskedFor();
    void chosenFolderIsKeptOnCancel();
    void aChosenFolderThatTakesNoFileIsNotKept_data();
    void aChosenFolderThatTakesNoFileIsNotKept();
    void badInputIsRefusedAndQueuesNothing_data();
    void badInputIsRefusedAndQueuesNothing();
    void okQueuesThePeriodAndMakesTheDefaultFolder();
    void typedDigitsAreTaken_data();
    void typedDigitsAreTaken();

private:
    std::unique_ptr<ModelSession> m_session;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestGeneralVideoDownloadDialog::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    QVERIFY(Playback::login());
    QVERIFY(loadRangeSpans(kRangeContinuousDay, {{"00:00:00", "23:59:59"}}));
    QVERIFY(loadRangeSpans(kRangeSlicesDay,
                           {{"06:00:00", "07:00:00"}, {"08:00:00", "10:30:00"}, {"14:00:00", "14:20:00"}}));
    QVERIFY(loadRangeSpans(kRangeEmptyDay, {}));
    QVERIFY(loadRangeSpans(kRangeLateDay, {{"22:00:00", "23:59:59"}}));
}

void TestGeneralVideoDownloadDialog::cleanupTestCase()
{
    RecordPlayVideoManager::clear();
    DeviceManager::clear();
    m_session.reset();
}

void TestGeneralVideoDownloadDialog::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    ConfigManager::getInstance()->setRecordDownloadPath(m_folder->path());
    Downloads::takeToasts();
}

void TestGeneralVideoDownloadDialog::cleanup()
{
    FileDialogSeam::reset();
    QVERIFY(Downloads::emptyQueue());
    Downloads::takeToasts();
}

// What the two fields offer when the dialog opens.
void TestGeneralVideoDownloadDialog::boundsOfTheDay_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("start"); // minimum, maximum, value
    QTest::addColumn<QStringList>("end");
    QTest::newRow("continuous day") << kRangeContinuousDay << QStringList {"00:00:00", "23:59:57", "00:00:00"}
                                    << QStringList {"00:00:00", "02:00:00", "01:00:00"};
    QTest::newRow("several slices") << kRangeSlicesDay << QStringList {"06:00:00", "14:19:58", "06:00:00"}
                                    << QStringList {"06:00:00", "08:00:00", "07:00:00"};
    QTest::newRow("no recording") << kRangeEmptyDay << QStringList {"00:00:00", "00:00:00", "00:00:00"}
                                  << QStringList {"00:00:00", "00:00:00", "00:00:00"};
}

void TestGeneralVideoDownloadDialog::boundsOfTheDay()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, start);
    QFETCH(QStringList, end);
    GeneralVideoDownloadDialog dialog(kRangeCam, date);
    QDateTimeEdit* startEdit = dialog.startField()->getDateTimeEdit();
    QDateTimeEdit* endEdit = dialog.endField()->getDateTimeEdit();
    QCOMPARE((QStringList {rangeClock(startEdit->minimumDateTime()), rangeClock(startEdit->maximumDateTime()),
                           rangeClock(startEdit->dateTime())}),
             start);
    QCOMPARE((QStringList {rangeClock(endEdit->minimumDateTime()), rangeClock(endEdit->maximumDateTime()),
                           rangeClock(endEdit->dateTime())}),
             end);
    QCOMPARE(startEdit->minimumDateTime().date(), date);
    QCOMPARE(dialog.getStartDateTime(), startEdit->dateTime());
    QCOMPARE(dialog.getDirPath(), m_folder->path());
}

// The start moves; the end keeps within [start, start + 2 h] on the day,
// and moves on with a start that passes it.
void TestGeneralVideoDownloadDialog::endFollowsTheStart_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("end");   // set first ("" keeps the opening value)
    QTest::addColumn<QString>("start"); // then the start
    QTest::addColumn<QString>("endAfter");
    QTest::addColumn<QString>("endMax");
    struct Row
    {
        const char* name;
        QDate date;
        const char* end;
        const char* start;
        const char* endAfter;
        const char* endMax;
    };
    const Row rows[] = {
        {"start before the end keeps it", kRangeContinuousDay, "", "00:30:00", "06-16 01:00:00", "06-16 02:30:00"},
        {"start past the end takes it an hour on", kRangeContinuousDay, "", "05:00:00", "06-16 06:00:00",
         "06-16 07:00:00"},
        {"start back by more than the limit pulls the end in", kRangeContinuousDay, "01:50:00", "00:00:00",
         "06-16 01:50:00", "06-16 02:00:00"},
        {"a late start's end stops at the day's last second", kRangeLateDay, "", "23:30:00", "06-19 23:59:59",
         "06-19 23:59:59"},
        {"a late end stays as the start comes back", kRangeLateDay, "23:50:00", "22:00:00", "06-19 23:50:00",
         "06-19 23:59:59"},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.date << row.end << row.start << row.endAfter << row.endMax;
}

void TestGeneralVideoDownloadDialog::endFollowsTheStart()
{
    QFETCH(QDate, date);
    QFETCH(QString, end);
    QFETCH(QString, start);
    QFETCH(QString, endAfter);
    QFETCH(QString, endMax);
    GeneralVideoDownloadDialog dialog(kRangeCam, date);
    QDateTimeEdit* startEdit = dialog.startField()->getDateTimeEdit();
    QDateTimeEdit* endEdit = dialog.endField()->getDateTimeEdit();
    if (!end.isEmpty()) {
        // Through the start first, so that the end may lie that far.
        startEdit->setDateTime(QDateTime(date, QTime::fromString(end, "HH:mm:ss")).addSecs(-3600));
        endEdit->setDateTime(QDateTime(date, QTime::fromString(end, "HH:mm:ss")));
        QCOMPARE(rangeClock(endEdit->dateTime()), end);
    }
    startEdit->setDateTime(QDateTime(date, QTime::fromString(start, "HH:mm:ss")));
    QCOMPARE(rangeClock(startEdit->dateTime()), start);
    QCOMPARE(rangeDayAndClock(endEdit->dateTime()), endAfter);
    QCOMPARE(endEdit->minimumDateTime(), startEdit->dateTime());
    QCOMPARE(rangeDayAndClock(endEdit->maximumDateTime()), endMax);
    QCOMPARE(dialog.getEndDateTime(), endEdit->dateTime());
}

// Opened on a day the store does not hold yet, the dialog asks for it and
// takes its bounds when they come; a later refresh of the day keeps the
// user's times.
void TestGeneralVideoDownloadDialog::anUncachedDayIsAskedFor()
{
    const QDate day(2025, 6, 22);
    SimcloudDay script;
    script.card = {Downloads::span(day, {"09:00:00", "10:00:00"})};
    QVERIFY(simcloud_media_script_day(kRangeCam.toStdString(), Downloads::dayText(day), script));
    GeneralVideoDownloadDialog dialog(kRangeCam, day);
    QDateTimeEdit* startEdit = dialog.startField()->getDateTimeEdit();
    QDateTimeEdit* endEdit = dialog.endField()->getDateTimeEdit();
    QTRY_COMPARE_WITH_TIMEOUT(rangeClock(startEdit->maximumDateTime()), QStringLiteral("09:59:58"), 10000);
    QCOMPARE(rangeClock(startEdit->dateTime()), QStringLiteral("09:00:00"));
    QCOMPARE(rangeClock(endEdit->dateTime()), QStringLiteral("10:00:00"));

    startEdit->setDateTime(QDateTime(day, QTime(9, 30)));
    QSignalSpy refreshed(RecordPlayVideoManager::getInstance(), &RecordPlayVideoManager::sendRecordVideoUpdate);
    RecordPlayVideoManager::getInstance()->updateRecordList(kRangeCam, day.startOfDay(), true);
    QVERIFY(refreshed.wait(10000));
    QCOMPARE(rangeClock(startEdit->dateTime()), QStringLiteral("09:30:00"));
    QCOMPARE(rangeClock(endEdit->dateTime()), QStringLiteral("10:00:00"));
}

// The folder button asks through the file-dialog seam, starting in the
// folder shown; an answer is stored at once and survives Cancel, a
// cancelled question changes nothing.
void TestGeneralVideoDownloadDialog::chosenFolderIsKeptOnCancel()
{
    QTemporaryDir chosen;
    QVERIFY(chosen.isValid());
    QList<FileDialogSeam::Request> asked;
    QStringList answer;
    FileDialogSeam::setHandler([&](const FileDialogSeam::Request& request) {
        asked.append(request);
        return answer;
    });
    {
        GeneralVideoDownloadDialog dialog(kRangeCam, kRangeSlicesDay);
        dialog.show();
        // Cancelled in the picker.
        QTest::mouseClick(dialog.folderField()->iconButton(), Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).kind, FileDialogSeam::ExistingDirectory);
        QCOMPARE(asked.at(0).dir, m_folder->path());
        QCOMPARE(asked.at(0).parent, &dialog);
        QCOMPARE(dialog.getDirPath(), m_folder->path());
        // Chosen, then the dialog cancelled.
        answer = QStringList {chosen.path()};
        QTest::mouseClick(dialog.folderField()->iconButton(), Qt::LeftButton);
        QCOMPARE(dialog.getDirPath(), chosen.path());
        QTest::mouseClick(Downloads::button(&dialog, "Closure"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(ConfigManager::getInstance()->getRecordDownloadPath(), chosen.path());
    GeneralVideoDownloadDialog again(kRangeCam, kRangeSlicesDay);
    QCOMPARE(again.getDirPath(), chosen.path());
    QVERIFY(MediaVideoDownloadManager::getInstance()->getDownInfoList().isEmpty());
}

// A folder chosen with the folder button is checked as the System page
// checks it: one that takes no file is refused with the System page's words,
// and neither the field nor the setting changes.
void TestGeneralVideoDownloadDialog::aChosenFolderThatTakesNoFileIsNotKept_data()
{
    QTest::addColumn<QString>("chosen");
    // Not even the superuser makes files in /proc.
    QTest::newRow("unwritable") << "/proc";
    QTest::newRow("gone since it was chosen") << QDir::tempPath() + "/wardeye-no-such-folder";
}

void TestGeneralVideoDownloadDialog::aChosenFolderThatTakesNoFileIsNotKept()
{
    QFETCH(QString, chosen);
    FileDialogSeam::setHandler([&](const FileDialogSeam::Request&) { return QStringList {chosen}; });
    GeneralVideoDownloadDialog dialog(kRangeCam, kRangeSlicesDay);
    dialog.show();
    QTest::mouseClick(dialog.folderField()->iconButton(), Qt::LeftButton);
    QCOMPARE(Downloads::takeToasts(), QStringList {QStringLiteral("This folder cannot be written to:\n") + chosen});
    QCOMPARE(dialog.getDirPath(), m_folder->path());
    QCOMPARE(ConfigManager::getInstance()->getRecordDownloadPath(), m_folder->path());
}

void TestGeneralVideoDownloadDialog::badInputIsRefusedAndQueuesNothing_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("folder"); // "" the test's folder, "-" an empty text
    QTest::addColumn<QString>("start");  // "" the opening values
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    const QString missing = QDir::tempPath() + "/wardeye-no-such-folder/inner";
    QTest::newRow("empty folder") << kRangeSlicesDay << "-"
                                  << ""
                                  << ""
                                  << "Please choose a folder to save to";
    QTest::newRow("missing folder") << kRangeSlicesDay << missing << ""
                                    << "" << QString("The folder %1 does not exist").arg(missing);
    QTest::newRow("a file, not a folder") << kRangeSlicesDay << "/etc/hostname"
                                          << ""
                                          << ""
                                          << "The folder /etc/hostname does not exist";
    // Not even the superuser makes files in /proc.
    QTest::newRow("unwritable folder") << kRangeSlicesDay << "/proc"
                                       << ""
                                       << ""
                                       << "Files cannot be saved in the folder /proc";
    QTest::newRow("empty range") << kRangeSlicesDay << ""
                                 << "08:00:00"
                                 << "08:00:00"
                                 << "The end time must be later than the start time";
    QTest::newRow("day without recordings") << kRangeEmptyDay << ""
                                            << ""
                                            << ""
                                            << "There is no recording on this day";
    QTest::newRow("period between the slices") << kRangeSlicesDay << ""
                                               << "11:00:00"
                                               << "12:30:00"
                                               << "There is no recording in the selected time period";
}

void TestGeneralVideoDownloadDialog::badInputIsRefusedAndQueuesNothing()
{
    QFETCH(QDate, date);
    QFETCH(QString, folder);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    if (folder == "-")
        ConfigManager::getInstance()->setRecordDownloadPath(QStringLiteral(" "));
    else if (!folder.isEmpty())
        ConfigManager::getInstance()->setRecordDownloadPath(folder);
    GeneralVideoDownloadDialog dialog(kRangeCam, date);
    if (!start.isEmpty()) {
        dialog.startField()->getDateTimeEdit()->setDateTime(QDateTime(date, QTime::fromString(start, "HH:mm:ss")));
        dialog.endField()->getDateTimeEdit()->setDateTime(QDateTime(date, QTime::fromString(end, "HH:mm:ss")));
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(Downloads::button(&dialog, "Confirm"), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(dialog.queuedCount(), 0);
    QCOMPARE(Downloads::takeToasts(), QStringList {message});
    QVERIFY(MediaVideoDownloadManager::getInstance()->getDownInfoList().isEmpty());
}

// A period over two storage-card slices queues them as one piece, gap
// included; the default download folder, missing, is made for it; the
// dialog closes accepted.
void TestGeneralVideoDownloadDialog::okQueuesThePeriodAndMakesTheDefaultFolder()
{
    const QString defaultFolder = ConfigManager::getInstance()->getDefaultDownloadPath();
    QVERIFY(!defaultFolder.isEmpty());
    QDir(defaultFolder).removeRecursively();
    ConfigManager::getInstance()->setRecordDownloadPath(QString());
    // Slow, so that the jobs are still there to be read.
    simcloud_media_set_download_pace(1);
    GeneralVideoDownloadDialog dialog(kRangeCam, kRangeSlicesDay);
    QCOMPARE(dialog.getDirPath(), defaultFolder);
    dialog.startField()->getDateTimeEdit()->setDateTime(QDateTime(kRangeSlicesDay, QTime(6, 59, 0)));
    dialog.endField()->getDateTimeEdit()->setDateTime(QDateTime(kRangeSlicesDay, QTime(8, 1, 0)));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(Downloads::button(&dialog, "Confirm"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(QFileInfo(defaultFolder).isDir());
    QVERIFY(Downloads::takeToasts().isEmpty());
    QStringList ranges;
    for (MediaDownloadInfo* job : MediaVideoDownloadManager::getInstance()->getDownInfoList()) {
        ranges << job->getDownInfo();
        QCOMPARE(job->getOutputPath(), defaultFolder);
    }
    const QString day = kRangeSlicesDay.toString(Qt::ISODate);
    QCOMPARE(ranges, (QStringList {day + " 06:59:00~" + day + " 08:01:00"}));
    QCOMPARE(dialog.queuedCount(), 1);
}

// Digits typed after a click into a time field are taken, as in any time
// field: the click selects the part clicked (the first, past the text), and
// the digits run on into the next parts. Confirm queues the period typed,
// and refuses a time left half typed; the digits were refused, and Confirm
// queued the period held before without a word.
void TestGeneralVideoDownloadDialog::typedDigitsAreTaken_data()
{
    QTest::addColumn<bool>("pastText"); // clicked right of the text
    QTest::newRow("on the hours") << false;
    QTest::newRow("past the text") << true;
}

void TestGeneralVideoDownloadDialog::typedDigitsAreTaken()
{
    QFETCH(bool, pastText);
    simcloud_media_set_download_pace(1);
    GeneralVideoDownloadDialog dialog(kRangeCam, kRangeSlicesDay);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto type = [pastText](DateTimeLineEditFrame* field, const QString& digits) {
        // The dialog's window active again after a toast.
        field->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(field->window()));
        auto* text = field->getDateTimeEdit()->findChild<QLineEdit*>();
        const int x = pastText ? text->width() - 30 : text->contentsRect().left() + 8;
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
        QCoreApplication::processEvents();
        // Keys go where the focus is: the edit, which the text stands for.
        QCOMPARE(QApplication::focusWidget(), field->getDateTimeEdit());
        QTest::keyClicks(QApplication::focusWidget(), digits);
    };
    type(dialog.startField(), QStringLiteral("083000"));
    QCOMPARE(rangeClock(dialog.getStartDateTime()), QStringLiteral("08:30:00"));
    // A time left half typed ("1:00:00" shown, 09:30:00 held) is refused,
    // not replaced by the one held.
    type(dialog.endField(), QStringLiteral("1"));
    QTest::mouseClick(Downloads::button(&dialog, "Confirm"), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(Downloads::takeToasts(),
             QStringList {"The time typed is incomplete or outside the period that can be chosen"});
    QVERIFY(MediaVideoDownloadManager::getInstance()->getDownInfoList().isEmpty());
    type(dialog.endField(), QStringLiteral("101500"));
    QCOMPARE(rangeClock(dialog.getEndDateTime()), QStringLiteral("10:15:00"));
    QTest::mouseClick(Downloads::button(&dialog, "Confirm"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QStringList ranges;
    for (MediaDownloadInfo* job : MediaVideoDownloadManager::getInstance()->getDownInfoList())
        ranges << job->getDownInfo();
    const QString day = kRangeSlicesDay.toString(Qt::ISODate);
    QCOMPARE(ranges, (QStringList {day + " 08:30:00~" + day + " 10:15:00"}));
}

QTEST_MAIN(TestGeneralVideoDownloadDialog)
#include "tst_generalvideodownloaddialog.moc"
