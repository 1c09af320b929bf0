#include "FrameSlices.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

class tst_FrameSlices : public QObject
{
    Q_OBJECT

private slots:
    // Work due together runs in its order, in slices that keep to the
    // budget, with the event loop running between them.
    void dueWorkRunsInOrderInSlicesOfTheBudget()
    {
        FrameSlices slices;
        QObject guard;
        QStringList ran;
        for (int i = 0; i < 24; ++i) {
            slices.after(0, &guard, [&ran, i] {
                ran.append(QString::number(i));
                QThread::usleep(1000);
            });
        }
        // A zero timer of the event loop counts its turns.
        int loopTurns = 0;
        QTimer turns;
        turns.setInterval(0);
        connect(&turns, &QTimer::timeout, [&loopTurns] { ++loopTurns; });
        turns.start();
        QTRY_COMPARE(ran.size(), 24);
        QStringList order;
        for (int i = 0; i < 24; ++i)
            order.append(QString::number(i));
        QCOMPARE(ran, order);
        // 24 ms of work in slices of about 4 ms: the loop ran between them.
        QVERIFY2(loopTurns >= 4, qPrintable(QString::number(loopTurns)));
        QCOMPARE(slices.pending(), 0);
    }

    // Work waits for its delay; work added by work runs too; work whose
    // guard died is dropped.
    void delaysNestingAndDeadGuards()
    {
        FrameSlices slices;
        QObject guard;
        auto doomed = std::make_unique<QObject>();
        QStringList ran;
        QElapsedTimer clock;
        clock.start();
        qint64 lateAt = -1;
        slices.after(60, &guard, [&] { lateAt = clock.elapsed(); });
        slices.after(0, doomed.get(), [&] { ran.append("doomed"); });
        slices.after(0, &guard, [&] {
            ran.append("first");
            slices.after(0, &guard, [&] { ran.append("nested"); });
        });
        doomed.reset();
        QTRY_VERIFY(lateAt >= 0);
        QVERIFY2(lateAt >= 60, qPrintable(QString::number(lateAt)));
        QCOMPARE(ran, (QStringList {"first", "nested"}));
    }
};

QTEST_GUILESS_MAIN(tst_FrameSlices)
#include "tst_frameslices.moc"
