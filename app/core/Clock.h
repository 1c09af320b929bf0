#pragma once

// The program's one wall clock: today's date and the time of day, for
// everything that shows, files or asks by them (calendar bounds, today's
// refresh, notice times, day lists, log and file-name stamps). Any thread.
// Tests replace it with a clock of their own; measuring how long something
// took stays with QElapsedTimer and the steady clocks.

#include <QDate>
#include <QDateTime>

#include <functional>

namespace Clock {

// Milliseconds since the epoch.
qint64 msecsSinceEpoch();
// Now, in local time.
QDateTime now();
// Today's local date.
QDate today();

// Replaces the clock with `source` (milliseconds since the epoch); a null
// source restores the system clock.
void set(std::function<qint64()> source);
// A clock that starts at `at` and runs on with the system clock.
void startAt(const QDateTime& at);
// The system clock again.
void reset();

} // namespace Clock
