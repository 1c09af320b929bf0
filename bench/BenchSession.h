#ifndef WARDEYE_BENCH_BENCHSESSION_H
#define WARDEYE_BENCH_BENCHSESSION_H

#include "MetaTypes.h"
#include "SdkManager.h"
#include "simcloud_control.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

// What the benchmark programs of the program's layers share.
namespace BenchSession {

// Points HOME and the XDG folders at `home`, so the SDK and account folders
// land in it, and drops info and debug lines, which would measure the
// terminal. Call before the application object exists.
inline void useHome(const QTemporaryDir& home)
{
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtInfoMsg && type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
}

// Runs the event loop until done() or limitMs, and returns the longest gap
// between two ticks of a 1 ms timer on that loop beyond its period, in ms:
// the longest the GUI thread stalled.
inline double runUntil(const std::function<bool()>& done, qint64 limitMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 longestStall = 0;
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastTick != 0)
            longestStall = std::max(longestStall, now - lastTick - 1000000);
        lastTick = now;
        if (done() || now / 1000000 > limitMs)
            loop.quit();
    });
    ticker.start();
    loop.exec();
    return static_cast<double>(longestStall) / 1e6;
}

// Starts the library on simcloud as the program does, without the paced
// live events. Call once the application object exists.
inline SdkManager* startSdk()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Talvek"));
    QCoreApplication::setApplicationName(QStringLiteral("WardeyePro"));
    MetaTypes::registerAll();
    simcloud_set_live_events(false);
    SdkManager* sdk = SdkManager::getInstance();
    sdk->initSdk();
    simcloud_wait_idle(5000);
    return sdk;
}

} // namespace BenchSession

#endif // WARDEYE_BENCH_BENCHSESSION_H
