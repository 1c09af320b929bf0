/*
 * Tests Clock's three states: following the system time, replaced by a function that every thread
 * then reads, and running on from a chosen moment.
 */
#include "Clock.h"

#include <QtTest>

#include <atomic>
#include <thread>

class TestClock : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, even a failed one, so a replaced clock never
    // reaches the next test.
    void cleanup() { Clock::reset(); }

    void systemClockByDefault()
    {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        // Read between two system readings, so no tolerance is needed.
        const qint64 now = Clock::msecsSinceEpoch();
        QVERIFY(now >= before && now <= QDateTime::currentMSecsSinceEpoch());
    }

    // A set clock is what every reading gives, on any thread, until reset.
    void setClockIsReadEverywhere()
    {
        const QDateTime at(QDate(2028, 2, 29), QTime(23, 59, 59));
        const qint64 ms = at.toMSecsSinceEpoch();
        Clock::set([ms] { return ms; });
        QCOMPARE(Clock::msecsSinceEpoch(), ms);
        QCOMPARE(Clock::now(), at);
        QCOMPARE(Clock::today(), QDate(2028, 2, 29));
        std::atomic<qint64> seen {0};
        std::thread([&seen] { seen = Clock::msecsSinceEpoch(); }).join();
        QCOMPARE(seen.load(), ms);
        Clock::reset();
        QVERIFY(qAbs(Clock::msecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch()) < 1000);
    }

    // startAt runs on from the moment.
    void startAtRunsOn()
    {
        const QDateTime at(QDate(2026, 12, 31), QTime(23, 59, 59, 900));
        Clock::startAt(at);
        // The start is 100 ms before midnight, so the date changes only if the clock really
        // advances.
        QTRY_COMPARE(Clock::today(), QDate(2027, 1, 1));
        QVERIFY(Clock::now() >= at);
        QVERIFY(Clock::now() < at.addSecs(5));
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
