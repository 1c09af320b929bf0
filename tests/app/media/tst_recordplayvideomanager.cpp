// The timeline store: the merge of storage-card and cloud slices, its readers,
// and the two sources it fills from, asked on simcloud (which answers on its
// own threads).
#include "../model/ModelSession.h"
#include "Clock.h"
#include "DeviceManager.h"
#include "RecordPlayVideoManager.h"
#include "RecordVideoManager.h"
#include "ScriptedDays.h"
#include "WMediaRender.h"
#include "simcloud_media_control.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// A fixed day for the tests of pure list functions. Tests that ask simcloud use yesterday or today
// instead, read from the clock.
const QDate kDay(2024, 3, 5);
const char* const kCardCam = "WDP0000001";    // storage card, events
const char* const kNoCardCam = "WDP0000010";  // no storage card
const char* const kOverlapCam = "WDP0000011"; // long cloud recordings across the card's

// "L08:00:00-09:00:00 C09:00:01-10:00:00": L a storage-card slice, C a cloud
// slice, on kDay.
QList<RecordVideoInfo> slices(const QString& text)
{
    // Keeps the order of the text, so a row can feed slices out of order on purpose. Empty text
    // gives an empty list, and any letter other than L counts as cloud.
    QList<RecordVideoInfo> list;
    for (const QString& item : text.split(' ', Qt::SkipEmptyParts)) {
        RecordVideoInfo slice;
        slice.deviceId = QStringLiteral("A1");
        slice.playType = item.startsWith('L') ? win::PlayStreamTfCard : win::PlayStreamCloud;
        const QStringList times = item.mid(1).split('-');
        slice.start = QDateTime(kDay, QTime::fromString(times.at(0), "HH:mm:ss"));
        slice.end = QDateTime(kDay, QTime::fromString(times.at(1), "HH:mm:ss"));
        list.append(slice);
    }
    return list;
}

// The inverse of slices(). Lists are compared in this form so that a failure prints readable
// times. It shows source, start and end only: a differing deviceId goes unnoticed.
QString text(const QList<RecordVideoInfo>& list)
{
    QStringList items;
    for (const RecordVideoInfo& slice : list)
        items << QStringLiteral("%1%2-%3").arg(slice.playType == win::PlayStreamTfCard ? "L" : "C",
                                               slice.start.toString("HH:mm:ss"), slice.end.toString("HH:mm:ss"));
    return items.join(' ');
}

QList<RecordVideoInfo> ofType(const QList<RecordVideoInfo>& list, int playType)
{
    QList<RecordVideoInfo> result;
    for (const RecordVideoInfo& slice : list) {
        if (slice.playType == playType)
            result.append(slice);
    }
    return result;
}

// Counts calls in simcloud's request log whose second argument is the device. Refused calls count
// too: a refused request and its repeat make 2.
int requestsFor(const char* function, const QString& deviceId)
{
    int count = 0;
    for (const SimcloudRequest& request : simcloud_requests(function)) {
        if (request.args.size() > 1 && request.args.at(1) == deviceId.toStdString())
            ++count;
    }
    return count;
}

// Text that is not yyyy-MM-dd gives an invalid date, which callers can test with isValid().
QDate dateOf(const std::string& day)
{
    return QDate::fromString(QString::fromStdString(day), QStringLiteral("yyyy-MM-dd"));
}

// Yesterday, from one reading of the clock, scripted for `deviceId`: the
// plain day, or with `overlaps` cloud recordings that reach into the start
// and out of the end of a storage-card run. Invalid when simcloud refused.
QDate recordedYesterday(const QString& deviceId, bool overlaps = false)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    SimcloudDay script = scripted::plainDay(day);
    if (overlaps)
        script.cloud = {{scripted::at(day, "07:55:00"), scripted::at(day, "08:10:00")},
                        {scripted::at(day, "10:20:00"), scripted::at(day, "10:40:00")}};
    // The helper reports failure through an invalid date because QVERIFY returns from the function
    // it stands in without a value, so it can only be used in the void test functions. Each caller
    // therefore checks isValid() itself.
    return simcloud_media_script_day(deviceId.toStdString(), day, script) ? dateOf(day) : QDate();
}

// What simcloud holds for a device's day, as one source's sorted and joined
// slices.
QList<RecordVideoInfo> simcloudSlices(const QString& deviceId, bool cloud, const QDate& day)
{
    QList<RecordVideoInfo> list;
    for (const SimcloudRecordSpan& span :
         simcloud_media_record_spans(deviceId.toStdString(), cloud, day.toString("yyyy-MM-dd").toStdString())) {
        RecordVideoInfo slice;
        slice.deviceId = deviceId;
        slice.playType = cloud ? win::PlayStreamCloud : win::PlayStreamTfCard;
        // As the slice list gives it: the first and the last second.
        slice.start = QDateTime::fromSecsSinceEpoch(span.startMs / 1000);
        // simcloud's end is the first millisecond after the recording, a slice's end is its last
        // recorded second. A span from 06:00:00.000 to 06:00:28.000 becomes 06:00:00-06:00:27, and
        // two spans that touch become neighbouring seconds, which mergeTimeData joins.
        slice.end = QDateTime::fromSecsSinceEpoch((span.endMs - 1) / 1000);
        list.append(slice);
    }
    // The expected list goes through the program's own join, so tests using it check fetching and
    // storing. The join itself is checked against written-out times in joinsOneSource.
    return RecordVideoManager::mergeTimeData(list);
}

// Yesterday, from one reading of the clock, scripted for `deviceId` with a
// busy storage card: `count` slices of 28 s every 30 s from 06:00:00, and no
// cloud recordings. Invalid when simcloud refused.
QDate busyCardYesterday(const QString& deviceId, int count)
{
    const std::string day = scripted::dayOf(scripted::nowMs(), -1);
    SimcloudDay script;
    const long long first = scripted::at(day, "06:00:00");
    // The gap of 2 s keeps the slices from being joined: the first ends with second 06:00:27 and
    // the next starts at 06:00:30. So `count` spans stay `count` slices, and the page limits fall
    // at times that can be worked out.
    for (int i = 0; i < count; ++i)
        script.card.push_back({first + i * 30000LL, first + i * 30000LL + 28000});
    return simcloud_media_script_day(deviceId.toStdString(), day, script) ? dateOf(day) : QDate();
}

// The from-times of the storage-card slice list requests for `deviceId`.
QStringList cardListFroms(const QString& deviceId)
{
    // Kept in the order of the request log, so a test can check the sequence of pages as well as
    // their number. Requests with too few arguments to carry a from-time are passed over.
    QStringList froms;
    for (const SimcloudRequest& request : simcloud_requests("ZJ_GetPeerRecordSliceList")) {
        if (request.args.size() > 3 && request.args.at(1) == deviceId.toStdString())
            froms << QString::fromStdString(request.args.at(3));
    }
    return froms;
}

} // namespace

// QtTest runs the private slots in the order declared, init() before each test and before each
// data row, and takes the rows from the slot with the same name plus _data. The tests of static
// list functions come first; from mergedDayMatchesSimcloud on they work through the stores and
// simcloud. Those fetch their manager anew, because init() clears the store between them.
class TestRecordPlayVideoManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void mergesSources_data();
    void mergesSources();
    void joinsOneSource_data();
    void joinsOneSource();
    void findsStartTime_data();
    void findsStartTime();
    void cutsDownloadPieces();
    void pagesEvents_data();
    void pagesEvents();

    void mergedDayMatchesSimcloud_data();
    void mergedDayMatchesSimcloud();
    void cardSourceWithoutCardSendsNothing();
    void pendingDayIsAskedOnce();
    void refusedRequestIsAskedAgainByNextReader();
    void failedEventListIsAskedAgainAfterTwoSeconds();
    void refreshDropsDeletedEventWithoutBlankingTheDay();
    void clearDataKeepsCalendars();
    void answersRacingLogoutAreDropped();
    void busyCardDayListsEverySlice_data();
    void busyCardDayListsEverySlice();
    void latePageAfterClearIsDropped_data();
    void latePageAfterClearIsDropped();

private:
    // Released by hand in cleanupTestCase, after the store and the device manager, rather than
    // left to the destructor.
    std::unique_ptr<ModelSession> m_session;
};

void TestRecordPlayVideoManager::initTestCase()
{
    // The session must stand before the login. If a check here fails, QtTest runs none of the
    // tests, which would otherwise all fail for want of a device list.
    m_session = std::make_unique<ModelSession>();
    QVERIFY(ModelSession::loginDemo());
    DeviceManager* devices = DeviceManager::getInstance();
    // Whether a camera has a card becomes known some time after login, and the card source sends
    // nothing for a camera without one. Waiting here keeps the later tests from reading too early.
    QTRY_VERIFY_WITH_TIMEOUT(devices->hasTfCard(kCardCam) && devices->hasTfCard(kOverlapCam), 10000);
    // There is no arrival to wait for when a card is absent, so only the device itself is checked.
    QVERIFY(devices->exist(kNoCardCam));
}

void TestRecordPlayVideoManager::cleanupTestCase()
{
    // Taken down in the reverse order of use: the store, then the devices it asks about, then the
    // session under both.
    RecordPlayVideoManager::clear();
    DeviceManager::clear();
    m_session.reset();
}

void TestRecordPlayVideoManager::init()
{
    // Every test starts from an empty store, with nothing in flight.
    QVERIFY(ModelSession::drain());
    // Comes after the drain, so that no answer of the previous test is still on its way when the
    // store goes. The resets below matter as well: the tests compare exact request counts and so
    // need a log of their own.
    RecordPlayVideoManager::clear();
    simcloud_reset();
    simcloud_media_reset();
    // Undoes Clock::startAt of the refresh test, which leaves the clock moved when it ends.
    Clock::reset();
}

void TestRecordPlayVideoManager::mergesSources_data()
{
    // The rule behind the rows: a card slice is kept whole, and cloud fills only what the card
    // leaves free. Ends are inclusive seconds, so a cut cloud slice stops 1 s before the card's
    // start or begins 1 s after its end.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("merged");

    // Cloud is left on both sides: it stops at 07:59:59, one second before the card's 08:00:00,
    // and goes on at 09:00:01.
    QTest::newRow("cloud around card") << "L08:00:00-09:00:00 C07:30:00-10:00:00"
                                       << "C07:30:00-07:59:59 L08:00:00-09:00:00 C09:00:01-10:00:00";
    QTest::newRow("cloud from inside card") << "L08:00:00-09:00:00 C08:30:00-10:00:00"
                                            << "L08:00:00-09:00:00 C09:00:01-10:00:00";
    QTest::newRow("cloud inside card") << "L08:00:00-09:00:00 C08:10:00-08:50:00"
                                       << "L08:00:00-09:00:00";
    // A remainder after the card would start at 09:00:01 and end at 09:00:00. Such a backward
    // slice must not appear.
    QTest::newRow("cloud ends with card") << "L08:00:00-09:00:00 C08:10:00-09:00:00"
                                          << "L08:00:00-09:00:00";
    QTest::newRow("cloud into card") << "L08:00:00-09:00:00 C07:00:00-08:30:00"
                                     << "C07:00:00-07:59:59 L08:00:00-09:00:00";
    // With equal starts there is no cloud piece in front, not even an empty one; only the tail
    // after the card is left.
    QTest::newRow("equal starts") << "L08:00:00-09:00:00 C08:00:00-10:00:00"
                                  << "L08:00:00-09:00:00 C09:00:01-10:00:00";
    QTest::newRow("card only") << "L08:00:00-09:00:00 L10:00:00-11:00:00"
                               << "L08:00:00-09:00:00 L10:00:00-11:00:00";
    QTest::newRow("cloud only") << "C08:00:00-09:00:00"
                                << "C08:00:00-09:00:00";
    // Two empty lists must give an empty list; slices("") supplies both.
    QTest::newRow("neither") << ""
                             << "";
    // Nothing overlaps here. The row guards the end of the merge, where the last cloud slice could
    // be added a second time.
    QTest::newRow("apart, last kept once") << "L08:00:00-09:00:00 C10:00:00-11:00:00 C12:00:00-13:00:00"
                                           << "L08:00:00-09:00:00 C10:00:00-11:00:00 C12:00:00-13:00:00";
    // One cloud slice becomes three pieces, the middle one cut at both ends: 09:00:01 after the
    // first card slice and 09:59:59 before the second.
    QTest::newRow("cloud around two cards")
        << "L08:00:00-09:00:00 L10:00:00-11:00:00 C07:00:00-12:00:00"
        << "C07:00:00-07:59:59 L08:00:00-09:00:00 C09:00:01-09:59:59 L10:00:00-11:00:00 C11:00:01-12:00:00";
    // The smallest gap that cloud can fill: between 09:00:00 and 09:00:02 only second 09:00:01 is
    // free. A slice with equal start and end lasts one second and must be kept.
    QTest::newRow("cloud filling a card gap exactly") << "L08:00:00-09:00:00 L09:00:02-10:00:00 C08:30:00-09:30:00"
                                                      << "L08:00:00-09:00:00 C09:00:01-09:00:01 L09:00:02-10:00:00";
}

void TestRecordPlayVideoManager::mergesSources()
{
    QFETCH(QString, input);
    QFETCH(QString, merged);
    const QList<RecordVideoInfo> all = slices(input);
    // The sources go in as separate lists, so how L and C are mixed in a row's input has no
    // effect; only the order within one source does.
    QCOMPARE(text(RecordPlayVideoManager::mergeSources(ofType(all, win::PlayStreamTfCard),
                                                       ofType(all, win::PlayStreamCloud))),
             merged);
}

void TestRecordPlayVideoManager::joinsOneSource_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("joined");

    // Given in the wrong order, so the row checks sorting too. 08:59:59 and 09:00:00 are
    // neighbouring seconds with nothing between them, hence one slice.
    QTest::newRow("touching") << "L09:00:00-10:00:00 L08:00:00-08:59:59"
                              << "L08:00:00-10:00:00";
    // Second 08:59:59 is not recorded, and that one missing second is enough to keep the slices
    // apart.
    QTest::newRow("one second gap") << "L08:00:00-08:59:58 L09:00:00-10:00:00"
                                    << "L08:00:00-08:59:58 L09:00:00-10:00:00";
    // The third slice lies inside the joined range. The join must keep the later end, 10:00:00,
    // and not take over 08:50:00.
    QTest::newRow("overlapping") << "L08:00:00-09:00:00 L08:30:00-10:00:00 L08:40:00-08:50:00"
                                 << "L08:00:00-10:00:00";
    QTest::newRow("one slice") << "C08:00:00-09:00:00"
                               << "C08:00:00-09:00:00";
}

void TestRecordPlayVideoManager::joinsOneSource()
{
    QFETCH(QString, input);
    QFETCH(QString, joined);
    QCOMPARE(text(RecordVideoManager::mergeTimeData(slices(input))), joined);
}

void TestRecordPlayVideoManager::findsStartTime_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("slice");

    // Inside a slice the result starts at the time asked for, not at the slice's own start, and
    // runs to the slice's end.
    QTest::newRow("inside a slice") << "08:30:00" << true << "L08:30:00-09:00:00";
    // In a gap the next slice is given whole, whichever source it comes from.
    QTest::newRow("in a gap") << "09:30:00" << true << "C10:00:00-11:00:00";
    QTest::newRow("after the last") << "11:30:00" << false << "";
    // The end second counts as past the slice here, though it belongs to the recording: playing
    // from 09:00:00 would leave a slice without length, so the next one is taken.
    QTest::newRow("at a slice's end") << "09:00:00" << true << "C10:00:00-11:00:00";
}

void TestRecordPlayVideoManager::findsStartTime()
{
    QFETCH(QString, time);
    QFETCH(bool, found);
    QFETCH(QString, slice);
    RecordVideoInfo info;
    const bool result = RecordPlayVideoManager::startTimeIn(slices("L08:00:00-09:00:00 C10:00:00-11:00:00"),
                                                            QDateTime(kDay, QTime::fromString(time, "HH:mm:ss")), info);
    QCOMPARE(result, found);
    // Every slice of the input has a deviceId, so an empty one means that info was left untouched,
    // as it must be when nothing is found.
    QCOMPARE(info.deviceId.isEmpty() ? QString() : text({info}), slice);
}

void TestRecordPlayVideoManager::cutsDownloadPieces()
{
    const QList<RecordVideoInfo> day = slices("L08:00:00-09:00:00 C09:00:01-10:00:00 L10:30:00-11:00:00");
    auto at = [](const char* time) { return QDateTime(kDay, QTime::fromString(time, "HH:mm:ss")); };
    // The first piece is cut to the start asked for and the last to its end. A change of source
    // starts a new piece, and the unrecorded time from 10:00:00 to 10:30:00 between two sources
    // belongs to neither.
    QCOMPARE(text(RecordPlayVideoManager::downloadPieces(day, at("08:30:00"), at("10:45:00"))),
             "L08:30:00-09:00:00 C09:00:01-10:00:00 L10:30:00-10:45:00");
    // Slices of one source in a row are one piece, the gap included.
    QCOMPARE(text(RecordPlayVideoManager::downloadPieces(slices("L08:00:00-09:00:00 L10:00:00-11:00:00"),
                                                         at("08:30:00"), at("10:30:00"))),
             "L08:30:00-10:30:00");
    // The range starts on the last slice's end second, which leaves nothing to download, so the
    // result is empty rather than a piece without length.
    QCOMPARE(text(RecordPlayVideoManager::downloadPieces(day, at("11:00:00"), at("12:00:00"))), "");
}

void TestRecordPlayVideoManager::pagesEvents_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("eventType");
    QTest::addColumn<QList<int>>("positions");

    // Offset 20 with count 20 reaches beyond the 25 events; the page is cut short at the last one.
    // Type -1 lets every type through.
    QTest::newRow("last page of 25") << 20 << 20 << -1 << QList<int> {20, 21, 22, 23, 24};
    // The page is cut first and filtered after: positions 20 to 24 hold the odd ones 21 and 23.
    // Filtering first would leave 12 events of this type, and offset 20 would find none.
    QTest::newRow("last page, one type") << 20 << 20 << 100001 << QList<int> {21, 23};
    QTest::newRow("first page") << 0 << 3 << -1 << QList<int> {0, 1, 2};
    // The offset equals the size of the list, the first value that is out of range.
    QTest::newRow("past the end") << 25 << 5 << -1 << QList<int> {};
    QTest::newRow("no count") << 0 << 0 << -1 << QList<int> {};
    // A negative offset gives an empty page; it is not moved up to 0.
    QTest::newRow("negative offset") << -1 << 5 << -1 << QList<int> {};
}

void TestRecordPlayVideoManager::pagesEvents()
{
    QFETCH(int, offset);
    QFETCH(int, count);
    QFETCH(int, eventType);
    QFETCH(QList<int>, positions);
    QList<AlarmEventInfo> day;
    for (int i = 0; i < 25; ++i) {
        AlarmEventInfo event;
        event.eventId = QString::number(i);
        // Odd positions get 100001 and even ones 100000. The id is the position, so the ids that
        // come back show which events were picked.
        event.eventType = i % 2 ? 100001 : 100000;
        day.append(event);
    }
    QList<int> got;
    for (const AlarmEventInfo& event : RecordPlayVideoManager::eventPage(day, offset, count, eventType))
        got << event.eventId.toInt();
    QCOMPARE(got, positions);
}

void TestRecordPlayVideoManager::mergedDayMatchesSimcloud_data()
{
    QTest::addColumn<QString>("camera");
    // Chooses the overlapping cloud script for the day and also turns on the check that cuts on
    // both sides occurred.
    QTest::addColumn<bool>("cut");
    QTest::newRow("event clips") << kCardCam << false;
    QTest::newRow("long overlaps") << kOverlapCam << true;
}

void TestRecordPlayVideoManager::mergedDayMatchesSimcloud()
{
    QFETCH(QString, camera);
    QFETCH(bool, cut);
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    const QDate yesterday = recordedYesterday(camera, cut);
    QVERIFY(yesterday.isValid());
    // Set up before the first read, because that read is what sends the requests and the updates
    // are counted from there.
    QSignalSpy updated(store, &RecordPlayVideoManager::sendRecordVideoUpdate);
    // Reading a day that is not held returns an empty list at once and asks both sources; the data
    // is announced later by the signal.
    QVERIFY(store->getRecordList(camera, yesterday).isEmpty());
    QVERIFY(!store->hasRecord(camera, yesterday));
    // One merge per source's answer; the second holds both.
    QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 2, 10000);
    QCOMPARE(updated.at(1).at(0).toString(), camera);
    QCOMPARE(updated.at(1).at(1).toDate(), yesterday);

    // The expected day is built from simcloud's own spans, apart from the store, and merged with
    // the function that mergesSources checks against written-out times.
    const QList<RecordVideoInfo> card = simcloudSlices(camera, false, yesterday);
    const QList<RecordVideoInfo> cloud = simcloudSlices(camera, true, yesterday);
    const QList<RecordVideoInfo> merged = store->getRecordList(camera, yesterday);
    QVERIFY(!card.isEmpty() && !cloud.isEmpty());
    QCOMPARE(text(merged), text(RecordPlayVideoManager::mergeSources(card, cloud)));
    // Every card slice is there whole, and nothing overlaps.
    QCOMPARE(text(ofType(merged, win::PlayStreamTfCard)), text(card));
    int cutBefore = 0;
    int cutAfter = 0;
    for (int i = 1; i < merged.size(); ++i) {
        const RecordVideoInfo& a = merged.at(i - 1);
        const RecordVideoInfo& b = merged.at(i);
        // Strictly less, since ends are inclusive: an end equal to the next start would show the
        // same second twice.
        QVERIFY2(a.end < b.start, qPrintable(text(merged.mid(i - 1, 2))));
        // Neighbours of different sources exactly 1 s apart are taken as a cut. C07:55:00-07:59:59
        // followed by L08:00:00 would count in cutBefore, L09:00:00 followed by C09:00:01 in
        // cutAfter.
        if (a.playType != b.playType && a.end.addSecs(1) == b.start)
            ++(a.playType == win::PlayStreamCloud ? cutBefore : cutAfter);
    }
    // Long cloud recordings are cut 1 s away from the card on both sides.
    if (cut)
        QVERIFY2(cutBefore > 0 && cutAfter > 0, qPrintable(text(merged)));
    QCOMPARE(store->getFirstDateTime(camera, yesterday), merged.first().start);
    // The start of the last slice, not its end; the end has its own reader, checked next.
    QCOMPARE(store->getLastDateTime(camera, yesterday), merged.last().start);
    QCOMPARE(store->getLastEndDateTime(camera, yesterday), merged.last().end);
    // The day before was never read, so the store has nothing for it and answers with an invalid
    // time.
    QVERIFY(!store->getLastEndDateTime(camera, yesterday.addDays(-1)).isValid());

    // The calendars are the union of both sources' days.
    QVERIFY(store->getRecordCalender(camera, yesterday, yesterday).isEmpty());
    // The first call only sends the request. The macro calls the reader again on each try, until
    // both the answer has come and the set is right.
    QTRY_COMPARE_WITH_TIMEOUT(store->getRecordCalender(camera, yesterday, yesterday), QSet<QDate> {yesterday}, 10000);
    // A range whose end lies before its start holds no days, even though yesterday is known by
    // now.
    QVERIFY(store->getRecordCalender(camera, yesterday, yesterday.addDays(-1)).isEmpty());
}

void TestRecordPlayVideoManager::cardSourceWithoutCardSendsNothing()
{
    // Asks the card source directly, without the merging store, so that an update can only come
    // from this source.
    RecordVideoManager* card = RecordVideoManager::getLocalInstance();
    const QDate yesterday = recordedYesterday(kNoCardCam);
    QVERIFY(yesterday.isValid());
    QSignalSpy updated(card, &RecordVideoManager::sendRecordVideoUpdate);
    QVERIFY(card->getRecordList(kNoCardCam, yesterday).isEmpty());
    QVERIFY(card->getEventRecordList(kNoCardCam, yesterday).isEmpty());
    QVERIFY(card->getRecordCalender(kNoCardCam, yesterday, yesterday).isEmpty());
    // A day marked as pending is not asked again, so marking it without sending a request would
    // block it for later readers.
    QVERIFY(!card->isRecordListPending(kNoCardCam, yesterday));
    // Gives a wrongly sent request time to be answered, so that the checks on the log and on the
    // signal below mean something.
    QVERIFY(ModelSession::drain());
    QCOMPARE(requestsFor("ZJ_GetPeerRecordSliceList", kNoCardCam), 0);
    QCOMPARE(requestsFor("ZJ_GetPeerEventList", kNoCardCam), 0);
    QCOMPARE(requestsFor("ZJ_GetPeerRecordCalender", kNoCardCam), 0);
    QCOMPARE(updated.count(), 0);

    // The cloud source asks for the same device.
    QVERIFY(RecordVideoManager::getCloudInstance()->getRecordList(kNoCardCam, yesterday).isEmpty());
    QVERIFY(ModelSession::drain());
    // Shows that the zeros above come from the missing card and not from the device or the day.
    QCOMPARE(requestsFor("ZJ_GetCloudMediaSliceList", kNoCardCam), 1);
}

void TestRecordPlayVideoManager::pendingDayIsAskedOnce()
{
    RecordVideoManager* cloud = RecordVideoManager::getCloudInstance();
    const QDate yesterday = recordedYesterday(kCardCam);
    QVERIFY(yesterday.isValid());
    QSignalSpy updated(cloud, &RecordVideoManager::sendRecordVideoUpdate);
    // Holds the answer back for 300 ms, so that the second read and the forced fetch surely meet a
    // pending day. It also keeps the signal from firing before updated.wait() starts, which counts
    // only what comes after that.
    simcloud_delay_next("ZJ_GetCloudMediaSliceList", 300);
    cloud->getRecordList(kCardCam, yesterday);
    QVERIFY(cloud->isRecordListPending(kCardCam, yesterday));
    QVERIFY(cloud->getRecordList(kCardCam, yesterday).isEmpty());
    // A forced re-fetch does not send twice either.
    cloud->updateRecordList(kCardCam, QDateTime(yesterday, QTime(0, 0)), true);
    QVERIFY(updated.wait(10000));
    QVERIFY(ModelSession::drain());
    QCOMPARE(requestsFor("ZJ_GetCloudMediaSliceList", kCardCam), 1);
    // Answered: cached, not asked again.
    QCOMPARE(text(cloud->getRecordList(kCardCam, yesterday)), text(simcloudSlices(kCardCam, true, yesterday)));
    QVERIFY(ModelSession::drain());
    QCOMPARE(requestsFor("ZJ_GetCloudMediaSliceList", kCardCam), 1);
}

void TestRecordPlayVideoManager::refusedRequestIsAskedAgainByNextReader()
{
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    const QDate yesterday = recordedYesterday(kCardCam);
    QVERIFY(yesterday.isValid());
    // Only the next call of each cloud function is refused. The card's requests go through, so the
    // store ends this first round with half a day.
    simcloud_fail_next("ZJ_GetCloudMediaSliceList", -5);
    simcloud_fail_next("ZJ_GetCloudEventList", -5);
    QVERIFY(store->getRecordList(kCardCam, yesterday).isEmpty());
    QVERIFY(store->getEventRecordList(kCardCam, yesterday, -1).isEmpty());
    // A refused request gets no answer that could end the pending state, so the state must be gone
    // at once, or no later reader would ask again.
    QVERIFY(!RecordVideoManager::getCloudInstance()->isRecordListPending(kCardCam, yesterday));
    QVERIFY(ModelSession::drain());

    // Created after the first round has drained, so the card's events from that round are not
    // counted and only the second round can fill it.
    QSignalSpy events(store, &RecordPlayVideoManager::sendEventVideoUpdate);
    store->getRecordList(kCardCam, yesterday);
    store->getEventRecordList(kCardCam, yesterday, -1);
    QVERIFY(ModelSession::drain());
    // The refused call and the repeat. The card's half being held already must not stop the store
    // from asking the cloud again.
    QCOMPARE(requestsFor("ZJ_GetCloudMediaSliceList", kCardCam), 2);
    QCOMPARE(requestsFor("ZJ_GetCloudEventList", kCardCam), 2);
    QCOMPARE(text(store->getRecordList(kCardCam, yesterday)),
             text(RecordPlayVideoManager::mergeSources(simcloudSlices(kCardCam, false, yesterday),
                                                       simcloudSlices(kCardCam, true, yesterday))));
    QVERIFY(!events.isEmpty());
    const int cloudEvents = static_cast<int>(
        simcloud_media_cloud_events(kCardCam, yesterday.toString("yyyy-MM-dd").toStdString()).size());
    // At least as many, because the day's list may hold card events besides the cloud's. A count
    // of 1000 from offset 0 is meant to take in the whole day.
    QVERIFY(store->getEventInfoList(kCardCam, yesterday, 0, 1000, -1).size() >= cloudEvents);
}

void TestRecordPlayVideoManager::failedEventListIsAskedAgainAfterTwoSeconds()
{
    RecordVideoManager* card = RecordVideoManager::getLocalInstance();
    const QDate yesterday = recordedYesterday(kCardCam);
    QVERIFY(yesterday.isValid());
    // The camera's card answers with an error while the camera is away.
    simcloud_media_set_device_state(kCardCam, SimcloudMediaState::Offline);
    // Both spies exist before the request is sent, so neither the failure nor the later success
    // can slip by.
    QSignalSpy failed(card, &RecordVideoManager::sendEventRequestFailed);
    QSignalSpy updated(card, &RecordVideoManager::sendEventVideoUpdate);
    card->getEventRecordList(kCardCam, yesterday);
    QVERIFY(failed.wait(10000));
    // Must come between the failure and the retry: earlier and the first request would succeed,
    // later and the retry would meet the same error.
    simcloud_media_clear_device_state(kCardCam);
    // No reader asks: the retry comes by itself.
    QVERIFY(updated.wait(10000));
    // The failed request and one retry; a loop that keeps asking would show a higher count.
    QCOMPARE(requestsFor("ZJ_GetPeerEventList", kCardCam), 2);
    QCOMPARE(updated.at(0).at(2).toDate(), yesterday);
}

void TestRecordPlayVideoManager::refreshDropsDeletedEventWithoutBlankingTheDay()
{
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    // Today, scripted, and the program's clock held inside it: the refresh
    // asks for the clock's today.
    const std::string day = scripted::dayOf(scripted::nowMs());
    const QDate today = dateOf(day);
    QVERIFY(scripted::scriptPlainDay(kCardCam, day));
    // The middle of the afternoon is far from midnight, so the day cannot change while the test
    // runs.
    Clock::startAt(QDateTime::fromMSecsSinceEpoch(scripted::at(day, "15:00:00")));
    const std::vector<SimcloudMediaEvent> onCloud = simcloud_media_cloud_events(kCardCam, day);
    // With two or more events the day is not empty after one is deleted, so a refresh that loses
    // the rest can be told from one that drops just the deleted event.
    QVERIFY(onCloud.size() >= 2);

    const QString gone = QString::fromStdString(onCloud.front().id);
    // Reads the store anew on each call, which lets the polling checks below see the list change.
    auto ids = [&] {
        QStringList list;
        for (const AlarmEventInfo& event : store->getEventInfoList(kCardCam, today, 0, 1000, -1))
            list << event.eventId;
        return list;
    };
    store->updateCurDateData();
    QTRY_VERIFY_WITH_TIMEOUT(ids().contains(gone), 10000);
    QVERIFY(ModelSession::drain());
    // Taken only when nothing is in flight. A late answer from the other source would change the
    // list and upset both comparisons below.
    const QStringList before = ids();

    // Deleted by another client: the store learns it only from the refresh.
    win::DeviceEventInfo record;
    record.idKind = true;
    record.eventId = gone.toStdString();
    record.time = onCloud.front().time;
    // Atomic because the callback may run on one of simcloud's threads while the test reads the
    // flag here.
    std::atomic<bool> answered {false};
    WMediaRender render(kCardCam, win::PlayStreamCloud);
    QVERIFY(render.deleteAlarmEvent(today.toString("yyyy-MM-dd").toStdString(), {record},
                                    WCallbackInterface<int>([&answered](WCallback<int>) { answered = true; })));
    // The callback refers to a local variable, so the test waits for it to have run before it
    // reads the flag or leaves the function.
    QVERIFY(simcloud_wait_idle(10000));
    QVERIFY(answered);

    // Calls the timer's slot directly instead of waiting for the timer.
    store->onTimerOut();
    // While the lists are asked again the day is served as it was.
    QCOMPARE(ids(), before);
    QTRY_VERIFY_WITH_TIMEOUT(!ids().contains(gone), 10000);
    // Exactly one event fewer: the refresh replaced the day's list, neither losing others nor
    // adding the old ones a second time.
    QCOMPARE(ids().size(), before.size() - 1);
}

void TestRecordPlayVideoManager::clearDataKeepsCalendars()
{
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    const QDate yesterday = recordedYesterday(kCardCam);
    QVERIFY(yesterday.isValid());
    const QDate first(2000, 1, 1);
    // The day after yesterday, so the range takes in everything scripted as well as today.
    const QDate last = yesterday.addDays(1);
    store->getRecordList(kCardCam, yesterday);
    QTRY_VERIFY_WITH_TIMEOUT(store->getEventCalender(kCardCam, first, last).contains(yesterday), 10000);
    QVERIFY(ModelSession::drain());
    // Taken after the drain, when both sources have answered, so that a late calendar answer
    // cannot make the sets differ.
    const QSet<QDate> days = store->getEventCalender(kCardCam, first, last);
    // Without this the check after clearData() would also pass on a store that had never been
    // filled.
    QVERIFY(store->hasRecord(kCardCam, yesterday));

    store->clearData();
    QVERIFY(!store->hasRecord(kCardCam, yesterday));
    QCOMPARE(store->getEventCalender(kCardCam, first, last), days);
}

void TestRecordPlayVideoManager::answersRacingLogoutAreDropped()
{
    const QDate yesterday = recordedYesterday(kCardCam);
    QVERIFY(yesterday.isValid());
    for (int round = 0; round < 20; ++round) {
        // Fetched in each round, because clear() at the end of the round does away with the store,
        // and an old pointer must not be used after it.
        RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
        // The delay goes from 0 to 4 ms. Together with the waits on odd rounds and none on even
        // ones, the clear meets the answers at different stages: before, between and after them.
        simcloud_delay_next("ZJ_GetCloudMediaSliceList", round % 5);
        store->getRecordList(kCardCam, yesterday);
        store->getEventRecordList(kCardCam, yesterday, -1);
        store->getRecordCalender(kCardCam, yesterday, yesterday);
        store->updateCurDateData();
        // Varies where the clear lands among the answers; checks nothing.
        if (round % 2)
            QTest::qWait(round % 7);
        // Clears while list, event and calendar requests may still be out. Their answers must find
        // no store to write to, and must not crash.
        RecordPlayVideoManager::clear();
    }
    QVERIFY(ModelSession::drain());
    // A new store after all that starts empty and fills as usual.
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    // Holds only if none of the answers from the 20 rounds was put into the new store.
    QVERIFY(!store->hasRecord(kCardCam, yesterday));
    QSignalSpy updated(store, &RecordPlayVideoManager::sendRecordVideoUpdate);
    store->getRecordList(kCardCam, yesterday);
    QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 2, 10000);
}

void TestRecordPlayVideoManager::busyCardDayListsEverySlice_data()
{
    QTest::addColumn<int>("count");
    // The starts (after 06:00:00 of the day) the card's lists are asked from.
    QTest::addColumn<QStringList>("froms");
    // A page holds up to 200 slices. With 199 the page is not full, which shows that the day is
    // complete without a second request.
    QTest::newRow("one short page") << 199 << QStringList {"00:00:00"};
    // A full page does not tell whether more follows, so the list is asked again from the end of
    // its last slice: slice 200 starts 199 * 30 s after 06:00:00, at 07:39:30, and 28 s later it
    // is 07:39:58.
    QTest::newRow("exactly one page") << 200 << QStringList {"00:00:00", "07:39:58"};
    // Slice 400 starts at 09:19:30 and ends at 09:19:58. The third request finds nothing, and that
    // empty page ends the day.
    QTest::newRow("two full pages") << 400 << QStringList {"00:00:00", "07:39:58", "09:19:58"};
    // The third page holds the last 50 slices and is not full, so no fourth request follows.
    QTest::newRow("three pages") << 450 << QStringList {"00:00:00", "07:39:58", "09:19:58"};
}

void TestRecordPlayVideoManager::busyCardDayListsEverySlice()
{
    QFETCH(int, count);
    QFETCH(QStringList, froms);
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    RecordVideoManager* card = RecordVideoManager::getLocalInstance();
    const QDate yesterday = busyCardYesterday(kCardCam, count);
    QVERIFY(yesterday.isValid());
    QSignalSpy cardUpdated(card, &RecordVideoManager::sendRecordVideoUpdate);
    QSignalSpy updated(store, &RecordPlayVideoManager::sendRecordVideoUpdate);
    QVERIFY(store->getRecordList(kCardCam, yesterday).isEmpty());
    // The cloud has no recordings on this day, yet its empty answer counts as an answer and brings
    // the second update.
    QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 2, 10000);
    QVERIFY(ModelSession::drain());
    // The card's day is announced once, whole.
    QCOMPARE(cardUpdated.count(), 1);
    QVERIFY(!card->isRecordListPending(kCardCam, yesterday));
    QStringList expected;
    for (const QString& from : froms)
        expected << yesterday.toString("yyyy-MM-dd ") + from;
    QCOMPARE(cardListFroms(kCardCam), expected);

    const QList<RecordVideoInfo> slices = ofType(store->getRecordList(kCardCam, yesterday), win::PlayStreamTfCard);
    // No slice is lost or doubled where two pages meet, although each page is asked from the very
    // end of the one before.
    QCOMPARE(slices.size(), count);
    QCOMPARE(text(slices), text(simcloudSlices(kCardCam, false, yesterday)));
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(
        scripted::at(yesterday.toString("yyyy-MM-dd").toStdString(), "06:00:00"));
    QCOMPARE(slices.first().start, first);
    // A slice of 28 s ends with its 28th second.
    QCOMPARE(slices.first().end, first.addSecs(27));
    // For 450 slices this is 449 * 30 = 13470 s after 06:00:00, that is 09:44:30; the last second
    // is then 09:44:57.
    QCOMPARE(slices.last().start, first.addSecs(30LL * (count - 1)));
    QCOMPARE(slices.last().end, first.addSecs(30LL * (count - 1) + 27));
    QCOMPARE(store->getLastEndDateTime(kCardCam, yesterday), first.addSecs(30LL * (count - 1) + 27));
    // A seek late in the day finds its slice.
    RecordVideoInfo found;
    QVERIFY(store->getStartTime(kCardCam, first.addSecs(30LL * (count - 1) + 10), found));
    // Only the end is compared, since the start found is the time sought, 10 s into the slice.
    QCOMPARE(found.end, slices.last().end);
}

void TestRecordPlayVideoManager::latePageAfterClearIsDropped_data()
{
    QTest::addColumn<bool>("logout");
    QTest::newRow("day lists emptied") << false;
    QTest::newRow("logout") << true;
}

void TestRecordPlayVideoManager::latePageAfterClearIsDropped()
{
    QFETCH(bool, logout);
    const int count = 450;
    const QDate yesterday = busyCardYesterday(kCardCam, count);
    QVERIFY(yesterday.isValid());
    RecordVideoManager* card = RecordVideoManager::getLocalInstance();
    QSignalSpy updated(card, &RecordVideoManager::sendRecordVideoUpdate);
    // The first page and the second come late.
    simcloud_delay_next("ZJ_GetPeerRecordSliceList", 300, 2);
    card->getRecordList(kCardCam, yesterday);
    // The second request in the log proves that the first page has been taken in, because its
    // from-time depends on that page.
    QTRY_COMPARE_WITH_TIMEOUT(cardListFroms(kCardCam).size(), 2, 10000);
    QVERIFY(card->isRecordListPending(kCardCam, yesterday));
    // The 200 slices that are in are not handed out: a reader sees either the whole day or
    // nothing.
    QVERIFY(card->getRecordList(kCardCam, yesterday).isEmpty());
    if (logout)
        RecordPlayVideoManager::clear();
    else
        card->clearData();
    QVERIFY(ModelSession::drain());
    // The late page was stored nowhere and asked for nothing more.
    QCOMPARE(updated.count(), 0);
    // A third request would mean that the dropped second page, which is full, was still followed
    // up.
    QCOMPARE(cardListFroms(kCardCam).size(), 2);

    // The next reader asks the whole day again.
    card = RecordVideoManager::getLocalInstance();
    // The clear has to end the pending state too, or the day would wait forever for an answer that
    // is thrown away.
    QVERIFY(!card->isRecordListPending(kCardCam, yesterday));
    QSignalSpy again(card, &RecordVideoManager::sendRecordVideoUpdate);
    QVERIFY(card->getRecordList(kCardCam, yesterday).isEmpty());
    QVERIFY(again.wait(10000));
    QVERIFY(ModelSession::drain());
    // All three pages come in before the single update, as on a day that was never interrupted.
    QCOMPARE(again.count(), 1);
    QCOMPARE(card->getRecordList(kCardCam, yesterday).size(), count);
}

// Supplies main() with an application object, whose event loop the waits and spies here need. The
// moc file is included below because the class with Q_OBJECT is declared in a source file, not in
// a header.
QTEST_MAIN(TestRecordPlayVideoManager)
#include "tst_recordplayvideomanager.moc"
