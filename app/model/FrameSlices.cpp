#include "FrameSlices.h"

FrameSlices* FrameSlices::instance()
{
    static FrameSlices* slices = new FrameSlices();
    return slices;
}

FrameSlices::FrameSlices(QObject* parent) : QObject(parent)
{
    clock.start();
    timer.setSingleShot(true);
    // A coarse timer may fire up to 5 % late; the next slice must follow at
    // once.
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &FrameSlices::runSlice);
}

void FrameSlices::after(int delayMs, QObject* guard, std::function<void()> work)
{
    qint64 due = clock.elapsed() + qMax(0, delayMs);
    // Work of a second or more is rounded up to the next 100 ms, so what a
    // burst scheduled over a few frames falls due, and runs, together.
    if (delayMs >= 1000)
        due = (due + kGatherMs - 1) / kGatherMs * kGatherMs;
    queue.emplace(due, Entry {QPointer<QObject>(guard), std::move(work)});
    arm();
}

void FrameSlices::runSlice()
{
    run(kBudgetMs);
    arm();
}

bool FrameSlices::run(qint64 budgetMs)
{
    QElapsedTimer spent;
    spent.start();
    while (!queue.empty()) {
        auto first = queue.begin();
        if (first->first > clock.elapsed())
            return false;
        if (budgetMs >= 0 && spent.elapsed() >= budgetMs)
            return true;
        Entry entry = std::move(first->second);
        queue.erase(first);
        // The work may add work of its own (its key is later or equal and
        // lands behind what is already due).
        if (entry.guard)
            entry.work();
    }
    return false;
}

void FrameSlices::arm()
{
    if (queue.empty()) {
        timer.stop();
        return;
    }
    const qint64 wait = qMax<qint64>(0, queue.begin()->first - clock.elapsed());
    if (timer.isActive() && timer.remainingTime() <= wait)
        return;
    timer.start(static_cast<int>(wait));
}
