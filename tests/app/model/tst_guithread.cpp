/*
 * Checks that work handed over by foreign threads through GuiThread reaches the GUI thread, which
 * here is the thread running the tests. Posted closures run only while a QTRY macro turns its
 * event loop, so they can change plain locals without locks. Worker threads are joined before the
 * loop turns, so their work is already queued by then.
 */
#include "GuiThread.h"

#include <QPointer>
#include <QThread>
#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

class tst_GuiThread : public QObject
{
    Q_OBJECT

private slots:
    // Work posted from foreign threads runs on the GUI thread, never inside
    // the post call, and in posting order per thread.
    void runsOnTheGuiThreadInOrder()
    {
        constexpr int kThreads = 4;
        constexpr int kPerThread = 500;
        std::vector<std::vector<int>> seen(kThreads);
        int offThread = 0;
        int total = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The closure takes t by value because the loop variable changes while threads start;
            // the shared results are taken by reference and must outlive the queued work.
            threads.emplace_back([&, t] {
                for (int i = 0; i < kPerThread; ++i) {
                    GuiThread::post([&, t, i] {
                        if (!GuiThread::isGuiThread())
                            ++offThread;
                        seen[t].push_back(i);
                        ++total;
                    });
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        // 4 threads with 500 posts each make 2000 closures. The wait also ensures that none is
        // left to touch these locals after the test returns.
        QTRY_COMPARE_WITH_TIMEOUT(total, kThreads * kPerThread, 10000);
        QCOMPARE(offThread, 0);
        for (const std::vector<int>& order : seen) {
            QCOMPARE(int(order.size()), kPerThread);
            QVERIFY(std::is_sorted(order.begin(), order.end()));
        }

        // A post from the GUI thread itself is also deferred: the flag stays false until the loop
        // turns.
        bool ran = false;
        GuiThread::post([&ran] { ran = true; });
        QVERIFY(!ran);
        QTRY_VERIFY(ran);
    }

    // A receiver that died while the work was queued is not called; one that
    // lives is.
    void targetIsCheckedOnArrival()
    {
        auto* doomed = new QObject;
        auto* living = new QObject;
        QPointer<QObject> doomedGuard(doomed);
        QPointer<QObject> livingGuard(living);
        int doomedCalls = 0;
        QObject* livingSeen = nullptr;
        std::thread sdk([&] {
            GuiThread::post(doomedGuard, [&](QObject*) { ++doomedCalls; });
            GuiThread::post(livingGuard, [&](QObject* o) { livingSeen = o; });
        });
        sdk.join();
        // Deleted after the post but before the loop turns, so the QPointer is already null when
        // the work arrives.
        delete doomed;
        // Queued after the doomed call by the same thread, so once this one has run, the doomed
        // one has had its turn.
        QTRY_COMPARE(livingSeen, living);
        QCOMPARE(doomedCalls, 0);
        delete living;
    }

    // Lookup by id runs on the GUI thread on arrival; nothing runs when the
    // id names nothing by then.
    void lookupByIdOnArrival()
    {
        auto table = std::make_shared<QMap<QString, QObject*>>();
        QObject device;
        table->insert(QStringLiteral("WDP1"), &device);
        QStringList reached;
        bool lookupOffThread = false;
        auto post = [&](const QString& id) {
            GuiThread::postLookup<QObject>(
                [table, id, &lookupOffThread]() -> QObject* {
                    lookupOffThread |= !GuiThread::isGuiThread();
                    return table->value(id, nullptr);
                },
                [&reached, id](QObject*) { reached << id; });
        };
        std::thread sdk([&] {
            post(QStringLiteral("WDP1"));
            post(QStringLiteral("WDP2"));
        });
        sdk.join();
        bool done = false;
        // Posted after the join, so it queues behind both lookups; once it has run, a missing WDP2
        // means it was skipped, not late.
        GuiThread::post([&done] { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(reached, QStringList {QStringLiteral("WDP1")});
        QVERIFY(!lookupOffThread);
    }
};

QTEST_GUILESS_MAIN(tst_GuiThread)
#include "tst_guithread.moc"
