// A client left running on live event notices: the real program signed in on
// simcloud, its notices arriving at the world's pace, and how its resident
// memory grows. Run it on a display, e.g. under xvfb-run:
//
//   bench_event_notices [minutes] [--warm-up minutes] [--popups-off] [--trim] [--demo | --world file]
//                       [--arenas n] [--dynamic-mmap] [--cameras n]
//
// Without a world it runs on a fast world: the demo world with each of its
// event cameras sending a notice every 20 s on average, 18 notices a minute
// in all. --demo runs the demo world as it is. The pop-up shows each notice
// unless --popups-off turns it off in the settings, as a user can.
//
// The growth measured is the steady state's: the pop-up keeps its newest
// 100 notices and the picture cache its newest 40 sets, and while they fill
// the memory grows by design. So the warm-up lasts until both are full (with
// pop-ups off, until as many notices have come as the pop-up would keep), at
// least 3 minutes (the quiet minute after sign-in) and at most 10: at 18
// notices a minute that is about 6 minutes. --warm-up gives it a fixed length
// instead. Then the resident size is read every 5 s for `minutes` (5 by
// default, at least 5 are worth reading); the growth is the least-squares
// slope of those readings, per hour and per notice, with the verdict against
// the target of under 1 MiB an hour per notice a minute (under 18 MiB an
// hour on the fast world). There is no baseline: the figures are absolute.
// A run with fewer than 20 notices in the measured window, or whose pop-up
// and picture cache never filled, measured nothing and says so ("not
// measured") instead of a verdict. The face list of the live side bar keeps
// its newest 200 faces and fills far slower (only named faces go in); its
// count is printed beside the others, and while it fills its growth counts
// in the slope.
// With --trim the C library gives its free pages back to the system before
// each reading, which tells the memory in use apart from what the allocator
// keeps. At the end it prints how many notices the pop-up and how many
// picture sets the cache hold, closes the pop-up as the user does and reads
// the resident size again.
//
// With --cameras n the live page plays the account's first n cameras in a
// grid of 9 (or 16), as a user leaves the program watching them; offline
// cameras show their mask. The notices come on top of the live video.
//
// The C library's arenas are capped as the program's main() caps them;
// --arenas n sets another cap (0: glibc's default, eight per core). Large
// blocks are mapped on their own as main() has them (MemoryLimits::
// mapLargeBlocks); --dynamic-mmap leaves glibc's rising threshold instead,
// which is how the program ran before.
//
// One process: the program's own start-up (Application::runProgram) with an
// observer that signs in and reads the figures, so a heap profiler can run
// the bench as it is (heaptrack bench_event_notices 5).

#include "AccountLineEditFrame.h"
#include "Application.h"
#include "BaseListWidget.h"
#include "BasicPushButton.h"
#include "ConfigManager.h"
#include "DeviceManager.h"
#include "LoginWindow.h"
#include "MainWindow.h"
#include "MemoryLimits.h"
#include "NotificationMessagePopup.h"
#include "PictureDownloadManager.h"
#include "PwdLineEditFrame.h"
#include "ReviewFaceAlarmWidget.h"
#include "ReviewPlayCardWidget.h"
#include "ReviewPlayView.h"
#include "ReviewWindow.h"
#include "SdkManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

namespace {

constexpr int kSampleMs = 5000;
constexpr int kFastInterval = 20;
constexpr double kMinWarmUpMinutes = 3;
constexpr double kMaxWarmUpMinutes = 10;
// Fewer notices than this in the measured window give a slope of noise: the
// bench then gives no verdict.
constexpr int kMinNotices = 20;

struct Settings
{
    double minutes = 5;
    // Below zero: until the bounded lists are full.
    double warmUpMinutes = -1;
    int arenas = -1;
    int cameras = 0;
    bool popups = true;
    bool demo = false;
    bool trim = false;
    QString world;
};

Settings settings;
// The bench's own lines: the program's log lines go to standard output too,
// which is sent to /dev/null unless WARDEYE_BENCH_LOG is set.
FILE* report = stdout;

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// The slope of y over x by least squares.
double slope(const std::vector<double>& x, const std::vector<double>& y)
{
    const size_t n = x.size();
    if (n < 2)
        return 0;
    double mx = 0, my = 0;
    for (size_t i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= n;
    my /= n;
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    return sxx > 0 ? sxy / sxx : 0;
}

// What the C library's allocator holds: the memory in use, what it keeps
// free in its arenas, and its own mappings (large blocks). Resident growth
// beyond these is not the allocator's.
QString allocatorFigures()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    const struct mallinfo2 info = mallinfo2();
    const double mib = 1024.0 * 1024.0;
    return QString::asprintf("  malloc in use %.1f, free %.1f, mapped %.1f MiB", info.uordblks / mib,
                             info.fordblks / mib, info.hblkhd / mib);
#else
    return QString();
#endif
}

// Signs in once the login window has painted, counts the notices and reads
// the resident size.
class Observer : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_signedIn && event->type() == QEvent::Paint && watched->inherits("LoginWindow")) {
            m_signedIn = true;
            QTimer::singleShot(0, this, [this, window = static_cast<LoginWindow*>(watched)] { signIn(window); });
        }
        return false;
    }

private:
    void signIn(LoginWindow* window)
    {
        window->findChild<AccountLineEditFrame*>("AccountEdit")->setText(QStringLiteral("13800000001"));
        window->findChild<PwdLineEditFrame*>("PwdEdit")->setText(QStringLiteral("Wardeye_2026"));
        window->findChild<BasicPushButton*>("LoginBtn")->click();
        connect(SdkManager::getInstance(), &SdkManager::sendDeviceEventNotice, this, [this] { ++m_notices; });
        m_clock.start();
        if (settings.cameras > 0)
            QTimer::singleShot(1000, this, [this] { openCameras(); });
        if (settings.warmUpMinutes >= 0) {
            const int warmUpMs = static_cast<int>(settings.warmUpMinutes * 60000);
            QTimer::singleShot(warmUpMs, this, [this] { startSampling(); });
            std::fprintf(report, "signed in; warming up for %.1f min\n", settings.warmUpMinutes);
        } else {
            auto* timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this, [this, timer] {
                if (!warmedUp())
                    return;
                timer->deleteLater();
                startSampling();
            });
            timer->start(1000);
            std::fprintf(report,
                         "signed in; warming up until the pop-up and the picture cache are full (%.0f-%.0f min)\n",
                         kMinWarmUpMinutes, kMaxWarmUpMinutes);
        }
        std::fflush(report);
    }

    // Plays the first cameras on the live page once the main window is
    // built and the device list is in.
    void openCameras()
    {
        MainWindow* main = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!main)
                main = qobject_cast<MainWindow*>(window);
        }
        const QList<DeviceInfo*> devices = DeviceManager::getInstance()->getDeviceInfoList();
        auto* page = main && main->isBuilt() ? qobject_cast<ReviewWindow*>(main->page(MainWindow::LivePage)) : nullptr;
        if (!page || devices.isEmpty()) {
            QTimer::singleShot(1000, this, [this] { openCameras(); });
            return;
        }
        page->playView()->onSplitModeChange(settings.cameras > 9 ? SplitScreen_16 : SplitScreen_9, -1);
        const QList<ReviewPlayCardWidget*> cards = page->playView()->getCardList();
        int playing = 0;
        for (int i = 0; i < cards.size() && i < devices.size() && i < settings.cameras; ++i) {
            if (cards.at(i)->setPlayDevice(devices.at(i)->getDeviceId()))
                ++playing;
        }
        std::fprintf(report, "live page: %d of %d cameras started\n", playing, settings.cameras);
        std::fflush(report);
    }

    static NotificationMessagePopup* popup()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = window->findChild<NotificationMessagePopup*>())
                return found;
        }
        return nullptr;
    }

    static int popupCount()
    {
        NotificationMessagePopup* found = popup();
        return found ? found->events().size() : 0;
    }

    // The live side bar's face entries.
    static int faceCount()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = window->findChild<ReviewFaceAlarmWidget*>())
                return found->listWidget()->count();
        }
        return 0;
    }

    static QString keptFigures()
    {
        return QString::asprintf("the pop-up holds %d, the picture cache %d sets, the face list %d of %d", popupCount(),
                                 PictureDownloadManager::getInstance()->keptSetCount(), faceCount(),
                                 ReviewFaceAlarmWidget::kKeptFaces);
    }

    // Whether the lists that fill by design are full.
    bool listsFull() const
    {
        if (!settings.popups)
            return m_notices >= NotificationMessagePopup::kKeptNotices;
        return popupCount() >= NotificationMessagePopup::kKeptNotices
               && PictureDownloadManager::getInstance()->keptSetCount() >= PictureDownloadManager::kKeptSets;
    }

    bool warmedUp() const
    {
        const double minutes = m_clock.elapsed() / 60000.0;
        return minutes >= kMaxWarmUpMinutes || (minutes >= kMinWarmUpMinutes && listsFull());
    }

    void startSampling()
    {
        m_warmUpMinutes = m_clock.elapsed() / 60000.0;
        m_fullAtStart = listsFull();
        std::fprintf(report, "warmed up after %.1f min (%d notices): %s%s\n", m_warmUpMinutes, m_notices,
                     qPrintable(keptFigures()), m_fullAtStart ? "" : " (not full yet)");
        std::fflush(report);
        m_firstNotice = m_notices;
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { sample(); });
        timer->start(kSampleMs);
        sample();
    }

    void sample()
    {
        const double minutes = m_clock.elapsed() / 60000.0 - m_warmUpMinutes;
#if defined(__GLIBC__)
        if (settings.trim)
            malloc_trim(0);
#endif
        const double mib = residentMiB();
        m_minutes.push_back(minutes);
        m_mib.push_back(mib);
        if (m_minutes.size() % 12 == 1) {
            std::fprintf(report, "  %5.1f min  resident %7.1f MiB  notices %d%s  faces %d\n", minutes, mib,
                         m_notices - m_firstNotice, qPrintable(allocatorFigures()), faceCount());
            std::fflush(report);
        }
        if (minutes >= settings.minutes && !m_finished) {
            m_finished = true;
            finish();
        }
    }

    void finish()
    {
        const double minutes = m_minutes.back();
        const int notices = m_notices - m_firstNotice;
        const double perHour = slope(m_minutes, m_mib) * 60;
        const double perMinute = minutes > 0 ? notices / minutes : 0;
        const double perNoticeMinute = perMinute > 0 ? perHour / perMinute : 0;
        if (settings.cameras > 0)
            std::fprintf(report, "%d live cameras asked for; ", settings.cameras);
        std::fprintf(report,
                     "%s world, pop-ups %s%s: %d notices in %.1f min (%.1f a minute), after a %.1f min warm-up\n",
                     settings.world.isEmpty() ? (settings.demo ? "demo" : "fast") : qPrintable(settings.world),
                     settings.popups ? "on" : "off", settings.trim ? ", trimmed" : "", notices, minutes, perMinute,
                     m_warmUpMinutes);
        std::fprintf(report, "  resident %.1f MiB -> %.1f MiB\n", m_mib.front(), m_mib.back());
        // The machine's load beside the figures: a busy machine slows the
        // notice path and stretches what it holds at a time.
        QFile load(QStringLiteral("/proc/loadavg"));
        if (load.open(QIODevice::ReadOnly))
            std::fprintf(report, "  load average %s\n", load.readAll().trimmed().constData());
        std::fprintf(report, "  growth %.2f MiB an hour (least squares)\n", perHour);
        if (perMinute > 0)
            std::fprintf(report, "  growth %.1f KiB per notice\n", perNoticeMinute / 60 * 1024);
        std::fprintf(report, "  growth %.2f MiB an hour per notice a minute (target < 1): %s\n", perNoticeMinute,
                     qPrintable(verdictOf(notices, perNoticeMinute, listsFull())));
        // What the pop-up held goes when the user closes it.
        if (NotificationMessagePopup* shown = popup()) {
            std::fprintf(report, "  %s\n", qPrintable(keptFigures()));
            shown->clear();
        }
        std::fflush(report);
        QTimer::singleShot(2000, this, [] {
            std::fprintf(report, "  resident %.1f MiB after closing the pop-up\n", residentMiB());
            std::fflush(report);
            QCoreApplication::exit(0);
        });
    }

    // No verdict on a run that measured nothing: too few notices for a
    // slope, or lists still filling at the end, whose growth is by design.
    QString verdictOf(int notices, double perNoticeMinute, bool fullAtEnd) const
    {
        if (notices < kMinNotices)
            return QString::asprintf("not measured (%d notices, at least %d needed)", notices, kMinNotices);
        if (!fullAtEnd)
            return QStringLiteral("not measured (the pop-up and the picture cache never filled)");
        QString verdict = perNoticeMinute < 1 ? QStringLiteral("within target") : QStringLiteral("OVER TARGET");
        if (!m_fullAtStart)
            verdict += QStringLiteral(" (measured while the lists were still filling)");
        return verdict;
    }

    bool m_signedIn = false;
    bool m_finished = false;
    bool m_fullAtStart = false;
    double m_warmUpMinutes = 0;
    int m_notices = 0;
    int m_firstNotice = 0;
    QElapsedTimer m_clock;
    std::vector<double> m_minutes;
    std::vector<double> m_mib;
};

void installObserver()
{
    qApp->installEventFilter(new Observer());
}
Q_COREAPP_STARTUP_FUNCTION(installObserver)

// The demo world with every camera that sends notices sending one every 20 s
// on average.
bool writeFastWorld(const QString& path)
{
    QFile demo(QStringLiteral(WARDEYE_DEMO_WORLD));
    if (!demo.open(QIODevice::ReadOnly))
        return false;
    QJsonObject world = QJsonDocument::fromJson(demo.readAll()).object();
    QJsonArray devices = world.value(QStringLiteral("devices")).toArray();
    for (int i = 0; i < devices.size(); ++i) {
        QJsonObject device = devices.at(i).toObject();
        if (device.value(QStringLiteral("eventInterval")).toInt() > 0)
            device.insert(QStringLiteral("eventInterval"), kFastInterval);
        devices[i] = device;
    }
    world.insert(QStringLiteral("devices"), devices);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(QJsonDocument(world).toJson()) > 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread: as the program's main() does, unless --arenas or
    // --dynamic-mmap say otherwise (read before Qt or the SDK start a thread).
    bool dynamicMmap = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--arenas") == 0 && i + 1 < argc)
            settings.arenas = std::atoi(argv[i + 1]);
        dynamicMmap = dynamicMmap || std::strcmp(argv[i], "--dynamic-mmap") == 0;
    }
#if defined(__GLIBC__)
    if (settings.arenas > 0)
        mallopt(M_ARENA_MAX, settings.arenas);
    else if (settings.arenas < 0)
        MemoryLimits::capMallocArenas();
#else
    MemoryLimits::capMallocArenas();
#endif
    if (!dynamicMmap)
        MemoryLimits::mapLargeBlocks();
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--popups-off") == 0)
            settings.popups = false;
        else if (std::strcmp(argv[i], "--demo") == 0)
            settings.demo = true;
        else if (std::strcmp(argv[i], "--trim") == 0)
            settings.trim = true;
        else if (std::strcmp(argv[i], "--warm-up") == 0 && hasValue)
            settings.warmUpMinutes = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--cameras") == 0 && hasValue)
            settings.cameras = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--arenas") == 0 && hasValue)
            settings.arenas = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--world") == 0 && hasValue)
            settings.world = QString::fromLocal8Bit(argv[++i]);
        else if (std::atof(argv[i]) > 0)
            settings.minutes = std::atof(argv[i]);
    }
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "bench_event_notices needs a display: run it under xvfb-run -a\n");
        return 2;
    }

    QTemporaryDir home;
    const QString root = home.path();
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/.cache")).toUtf8());
    QDir(root).mkpath(QStringLiteral(".config/Talvek/WardeyePro/system"));
    QFile ini(root + QStringLiteral("/.config/Talvek/WardeyePro/system/config.ini"));
    // The demo account's area code; no notice sound (a bell on the display
    // is not what is measured).
    QByteArray config = "[General]\nSystemLanguage=1\nTipsSoundState=false\n";
    config += settings.popups ? "HoverTipsState=true\n" : "HoverTipsState=false\n";
    if (!ini.open(QIODevice::WriteOnly) || ini.write(config) != config.size())
        return 1;
    ini.close();
    if (settings.world.isEmpty() && !settings.demo) {
        const QString fast = root + QStringLiteral("/fast-world.json");
        if (!writeFastWorld(fast)) {
            std::fprintf(stderr, "cannot write the fast world from %s\n", WARDEYE_DEMO_WORLD);
            return 1;
        }
        qputenv("WARDEYE_WORLD", fast.toUtf8());
    } else if (!settings.world.isEmpty()) {
        qputenv("WARDEYE_WORLD", settings.world.toUtf8());
    }
    qputenv("WARDEYE_LIVE_EVENTS", "1");

    if (!qEnvironmentVariableIsSet("WARDEYE_BENCH_LOG")) {
        const int own = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (own >= 0 && null >= 0 && (report = ::fdopen(own, "w"))) {
            std::fflush(stdout);
            ::dup2(null, STDOUT_FILENO);
        } else {
            report = stdout;
        }
        if (null >= 0)
            ::close(null);
    }

    // The program's own start-up, without the bench's arguments.
    int programArgc = 1;
    return Application::runProgram(programArgc, argv);
}
