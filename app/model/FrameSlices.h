#ifndef WARDEYE_FRAMESLICES_H
#define WARDEYE_FRAMESLICES_H

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <utility>

// Delayed work of the GUI thread that may fall due for many objects at once
// (the refreshes of a thousand devices, all created in the same moment).
//
// One timer serves all of it, so the event loop does not keep a timer per
// object, and work that is due together runs in slices: a slice runs due
// work, oldest first, until it has used its budget, then lets the event loop
// run (paint, input, answers) before the next slice. One piece of work is
// never cut; it should be small.
//
// GUI thread only. Work whose guard died before it ran is dropped.
class FrameSlices : public QObject
{
    Q_OBJECT
public:
    // Time a slice may spend, in ms: well inside a frame of 16 ms.
    static constexpr int kBudgetMs = 4;
    // Delays of a second or more end on a multiple of this (ms).
    static constexpr int kGatherMs = 100;

    // The program's own, living on the GUI thread; never deleted.
    static FrameSlices* instance();

    explicit FrameSlices(QObject* parent = nullptr);

    // Runs work about delayMs from now (0: in the next slice; a second or
    // more: up to kGatherMs later), while guard exists. Work due at the same
    // time runs in the order it was given.
    void after(int delayMs, QObject* guard, std::function<void()> work);

    // Due or waiting work not yet run (dropped work included until its turn).
    int pending() const { return static_cast<int>(queue.size()); }

private:
    struct Entry
    {
        QPointer<QObject> guard;
        std::function<void()> work;
    };

    void runSlice();
    void arm();
    // Runs due work until the budget (ms, negative: none) is spent; true when
    // due work is left.
    bool run(qint64 budgetMs);

    QElapsedTimer clock;
    // Due time in ms of clock to work; equal keys keep their order.
    std::multimap<qint64, Entry> queue;
    QTimer timer;
};

#endif // WARDEYE_FRAMESLICES_H
