/*
 * Answers the wall-clock time from one shared, replaceable function, or from the system clock
 * while none is set; the date calls derive from the millisecond one, so a replacement reaches them
 * all.
 */
#include "Clock.h"

#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

#include <memory>

namespace {

struct Source
{
    QReadWriteLock lock;
    std::shared_ptr<const std::function<qint64()>> replaced;
};

Source& source()
{
    // Never deleted, so code running during static destruction can still read the clock.
    static Source* const instance = new Source;
    return *instance;
}

} // namespace

namespace Clock {

qint64 msecsSinceEpoch()
{
    std::shared_ptr<const std::function<qint64()>> replaced;
    {
        // Only the pointer is copied under the lock: the replacement runs unlocked, may itself
        // call set(), and outlives being replaced mid-call.
        QReadLocker locker(&source().lock);
        replaced = source().replaced;
    }
    return replaced ? (*replaced)() : QDateTime::currentMSecsSinceEpoch();
}

QDateTime now()
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch());
}

QDate today()
{
    return now().date();
}

void set(std::function<qint64()> replacement)
{
    auto shared = replacement ? std::make_shared<const std::function<qint64()>>(std::move(replacement)) : nullptr;
    QWriteLocker locker(&source().lock);
    source().replaced = std::move(shared);
}

void startAt(const QDateTime& at)
{
    // With `at` 5000 and the system at 2000, the offset is 3000; at system time 2500 the clock
    // answers 5500.
    const qint64 offset = at.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch();
    set([offset] { return QDateTime::currentMSecsSinceEpoch() + offset; });
}

void reset()
{
    set(nullptr);
}

} // namespace Clock
