// Start-up and sign-in of the real program on simcloud's demo world, as a
// user meets them: each run is a fresh process in a fresh home folder (so no
// account is remembered). Run it on a display, e.g. under xvfb-run. Prints
// the medians of 10 runs (after one unmeasured warm-up run):
// - process start to the login window painted;
// - the login click to the main window painted (built, with its pages);
// - resident memory at rest in the main window (3 s after it painted).
//
// The parent starts this same program with "--bench-child" for each run;
// the child runs WardeyePro's own start-up (Application::runProgram) and an
// observer reports the moments on standard output.

#include "AccountLineEditFrame.h"
#include "Application.h"
#include "BasicPushButton.h"
#include "ConfigManager.h"
#include "LoginWindow.h"
#include "MainWindow.h"
#include "PwdLineEditFrame.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kChildOption = "--bench-child";
constexpr int kRuns = 10;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void report(const char* what, long long value)
{
    std::printf("BENCH %s %lld\n", what, value);
    std::fflush(stdout);
}

// Watches the child's windows from the application object's first moment.
class Observer : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (!m_loginPainted && watched->inherits("LoginWindow")) {
            m_loginPainted = true;
            // Reported once the paint is done; then the user types and clicks.
            QTimer::singleShot(0, this, [this, window = static_cast<LoginWindow*>(watched)] {
                report("login_painted_epoch_ms", nowMs());
                signIn(window);
            });
        } else if (m_clickMs > 0 && !m_mainPainted && watched->inherits("MainWindow")
                   && static_cast<MainWindow*>(watched)->isBuilt()) {
            m_mainPainted = true;
            QTimer::singleShot(0, this, [this] {
                report("main_painted_ms", nowMs() - m_clickMs);
                QTimer::singleShot(3000, this, [] {
                    report("rss_kb", residentKb());
                    QCoreApplication::exit(0);
                });
            });
        }
        return false;
    }

private:
    void signIn(LoginWindow* window)
    {
        window->findChild<AccountLineEditFrame*>("AccountEdit")->setText(QStringLiteral("13800000001"));
        window->findChild<PwdLineEditFrame*>("PwdEdit")->setText(QStringLiteral("Wardeye_2026"));
        m_clickMs = nowMs();
        window->findChild<BasicPushButton*>("LoginBtn")->click();
    }

    bool m_loginPainted = false;
    bool m_mainPainted = false;
    qint64 m_clickMs = 0;
};

bool isChild = false;

void installObserver()
{
    if (isChild)
        qApp->installEventFilter(new Observer());
}
Q_COREAPP_STARTUP_FUNCTION(installObserver)

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Run
{
    double loginMs = -1;
    double mainMs = -1;
    double rssMb = -1;
};

Run runChild(const char* self)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = home.path();
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/.cache"));
    // The demo account's area code.
    QDir(root).mkpath(QStringLiteral(".config/Talvek/WardeyePro/system"));
    QFile ini(root + QStringLiteral("/.config/Talvek/WardeyePro/system/config.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[General]\nSystemLanguage=1\n");
    ini.close();
    env.insert(QStringLiteral("WARDEYE_LIVE_EVENTS"), QStringLiteral("0"));

    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    const qint64 startMs = nowMs();
    child.start(QString::fromLocal8Bit(self), {QString::fromLatin1(kChildOption)});
    Run run;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return run;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 3 || parts.at(0) != "BENCH")
            continue;
        const qint64 value = parts.at(2).toLongLong();
        if (parts.at(1) == "login_painted_epoch_ms")
            run.loginMs = double(value - startMs);
        else if (parts.at(1) == "main_painted_ms")
            run.mainMs = double(value);
        else if (parts.at(1) == "rss_kb")
            run.rssMb = double(value) / 1024.0;
    }
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        isChild = isChild || std::strcmp(argv[i], kChildOption) == 0;
    if (isChild)
        return Application::runProgram(argc, argv);

    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs a display: run it under xvfb-run -a\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    runChild(argv[0]); // warm-up: file cache, font cache
    std::vector<double> login, main, rss;
    for (int i = 0; i < kRuns; ++i) {
        const Run run = runChild(argv[0]);
        if (run.loginMs < 0 || run.mainMs < 0 || run.rssMb < 0) {
            std::fprintf(stderr, "run %d did not reach the main window\n", i + 1);
            return 1;
        }
        login.push_back(run.loginMs);
        main.push_back(run.mainMs);
        rss.push_back(run.rssMb);
        std::printf("run %2d: login window %6.0f ms, main window %6.0f ms, at rest %6.1f MB\n", i + 1, run.loginMs,
                    run.mainMs, run.rssMb);
    }
    std::printf("median of %d runs on the demo world (no baseline: the figures are absolute):\n", kRuns);
    std::printf("  process start to login window painted: %6.0f ms (target < 250 ms)\n", median(login));
    std::printf("  login click to main window painted:    %6.0f ms (target < 150 ms)\n", median(main));
    std::printf("  resident memory at rest, main window:  %6.1f MB (target < 100 MB)\n", median(rss));
    return 0;
}
