// 25 live demo cameras in 25 PlayControllers, laid out 5 x 5 in one window,
// against a bare baseline: 25 minimal QOpenGLWidgets drawing as many I420
// pictures of the same size through three textures, without the library.
//
// Prints, per run: pictures painted per view per second against the source
// rate (the player's time stamps), the longest and the p99 stall of the GUI
// event loop (gaps seen by a 1 ms timer), process CPU with simcloud's own
// production taken off, the baseline's CPU, and resident memory: the whole
// process, and the program's own share apart from simcloud's production.
//
// simcloud runs inside the process and makes every stream it serves: one
// encoder, a canvas and a queue of coded frames per stream. What that costs
// is measured by running the same streams once with nothing playing them:
// a child process (this program with --production) opens the streams the
// players had open (device, camera, code stream, sound) and fetches them at
// their pace from a video and a sound thread each, as a player does, and
// drops every frame. Its resident memory with the streams running less its
// resident memory before it opened them is simcloud's production; the
// program's own share is the resident memory of the run less that.
// It prints too the pictures each window dropped (replaced by a newer one before it was drawn)
// and the repaints of the widgets around the video (overlays, masks, labels).
//
// The GL views have a memory floor of their own on the platform (a context,
// a frame buffer and compiled shaders each): a child process (--bare-memory)
// shows as many bare views as there were players, drawing pictures of the
// same size in a window of the run's size, and its resident memory is
// printed beside the program's share.
//
// With --live-grid the players are those of the live page's grid: 25 live
// cards of a ReviewPlayView, each opening one demo camera as a user would
// (the stream follows the pane count; cameras that are offline or asleep
// show their masks and are left out of the picture counts).
//
// With --live-page the program itself is measured: MainObject's login window
// signed in to the demo account as a user does, the main window with the live
// page, its grid in 25 panes, one account device per card. The main window
// is larger than the baseline's, so the baseline runs a second time in a
// window of the main window's size; that pass is printed for comparison, and
// the ratios against the targets stay those of the first.
//
// Needs a display with GL: run it under xvfb-run (Mesa's llvmpipe).
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" bench_play_grid [seconds] [--live-grid | --live-page] [--dynamic-mmap]
#include "MetaTypes.h"
#include "AccountLineEditFrame.h"
#include "AccountLoginWidget.h"
#include "AppLook.h"
#include "Application.h"
#include "BasicPushButton.h"
#include "ConfigManager.h"
#include "DeviceManager.h"
#include "GlSurface.h"
#include "LoginWindow.h"
#include "MainObject.h"
#include "MainWindow.h"
#include "MenuButton.h"
#include "MemoryLimits.h"
#include "PwdLineEditFrame.h"
#include "PlayController.h"
#include "ReviewPlayCardWidget.h"
#include "ReviewPlayView.h"
#include "ReviewPlayerManager.h"
#include "ReviewWindow.h"
#include "SdkManager.h"
#include "client_sdk_media.h"
#include "simcloud_control.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHash>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kViews = 25;

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// One stream a player had open, as the production run opens it again.
struct OpenedStream
{
    std::string deviceId;
    int camera = 0;
    int codeStream = 0;
    bool audio = false;

    std::string text() const
    {
        return deviceId + ":" + std::to_string(camera) + ":" + std::to_string(codeStream) + ":" + (audio ? "1" : "0");
    }
    static bool parse(const std::string& text, OpenedStream& stream)
    {
        const size_t a = text.find(':');
        const size_t b = a == std::string::npos ? a : text.find(':', a + 1);
        const size_t c = b == std::string::npos ? b : text.find(':', b + 1);
        if (c == std::string::npos)
            return false;
        stream.deviceId = text.substr(0, a);
        stream.camera = std::atoi(text.c_str() + a + 1);
        stream.codeStream = std::atoi(text.c_str() + b + 1);
        stream.audio = text.compare(c + 1, std::string::npos, "1") == 0;
        return true;
    }
};

// The production run (--production seconds stream...): simcloud alone makes
// the streams, fetched at a player's pace and dropped. Prints the resident
// memory before the streams and the highest seen while they ran, in MiB.
int productionRun(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 2 ? std::max(2, std::atoi(argv[2])) : 8;
    std::vector<OpenedStream> streams;
    for (int i = 3; i < argc; ++i) {
        OpenedStream stream;
        if (OpenedStream::parse(argv[i], stream))
            streams.push_back(stream);
    }
    simcloud_set_live_events(false);
    SdkManager::getInstance()->initSdk();
    simcloud_wait_idle(5000);
    const double before = residentMiB();
    std::atomic<bool> stop {false};
    std::vector<std::thread> threads;
    std::vector<uint64_t> handles;
    for (const OpenedStream& stream : streams) {
        const uint64_t handle = ZJ_CreatLiveStream(stream.deviceId.c_str(), stream.audio ? 1 : 0, stream.camera,
                                                   stream.codeStream);
        if (handle == 0)
            continue;
        handles.push_back(handle);
        const int camera = stream.camera;
        // A player polls each every few milliseconds while frames come.
        threads.emplace_back([handle, camera, &stop] {
            while (!stop) {
                unsigned char* data = nullptr;
                int length = 0, type = 0;
                unsigned int stamp = 0, info = 0;
                if (ZJ_GetVideoFrameEx(handle, &data, &length, &type, &stamp, &info, 1.0, camera) != 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        if (stream.audio) {
            threads.emplace_back([handle, &stop] {
                while (!stop) {
                    unsigned char* data = nullptr;
                    int length = 0;
                    unsigned int stamp = 0, info = 0;
                    if (ZJ_GetAudioFrame(handle, &data, &length, &stamp, &info) != 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
        }
    }
    double highest = before;
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < seconds * 1000) {
        app.processEvents(QEventLoop::AllEvents, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        highest = std::max(highest, residentMiB());
    }
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    for (uint64_t handle : handles)
        ZJ_StopStream(handle);
    std::printf("production %zu %.1f %.1f\n", handles.size(), before, highest);
    std::fflush(stdout);
    SdkManager::getInstance()->destroySdk();
    return 0;
}

// Runs this program again with `args` (a child run of `seconds`) and returns
// the words of the last line it printed when that line starts with `tag` and
// has `count` words; an empty list when the child failed.
QList<QByteArray> childReport(const QStringList& args, int seconds, const QByteArray& tag, int count)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished((seconds + 60) * 1000) || child.exitCode() != 0)
        return {};
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (words.size() != count || words.at(0) != tag)
        return {};
    return words;
}

// Runs the production run of `streams` in a child process; false when it
// fails. `opened` is the number of streams it could open again.
bool measureProduction(const std::vector<OpenedStream>& streams, int seconds, double& before, double& highest,
                       int& opened)
{
    QStringList args {QStringLiteral("--production"), QString::number(seconds)};
    for (const OpenedStream& stream : streams)
        args << QString::fromStdString(stream.text());
    const QList<QByteArray> words = childReport(args, seconds, "production", 4);
    if (words.isEmpty())
        return false;
    opened = words.at(1).toInt();
    before = words.at(2).toDouble();
    highest = words.at(3).toDouble();
    return true;
}

// Paint events of the widgets other than the video views, by class: the
// overlays, masks and labels should repaint when their state changes, not
// with every picture.
class RepaintCount : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_on && event->type() == QEvent::Paint && !qobject_cast<QOpenGLWidget*>(watched))
            ++m_counts[watched->metaObject()->className()];
        return false;
    }
    void start() { m_on = true; }
    void stop() { m_on = false; }
    qint64 total() const
    {
        qint64 sum = 0;
        for (const qint64 count : m_counts)
            sum += count;
        return sum;
    }
    // The classes that repainted most, "Name count" each.
    QString top(int n) const
    {
        QList<QPair<qint64, QString>> sorted;
        for (auto it = m_counts.begin(); it != m_counts.end(); ++it)
            sorted.append({it.value(), QString::fromLatin1(it.key())});
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList parts;
        for (int i = 0; i < sorted.size() && i < n; ++i)
            parts << QStringLiteral("%1 %2").arg(sorted.at(i).second).arg(sorted.at(i).first);
        return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
    }

private:
    bool m_on = false;
    QHash<const char*, qint64> m_counts;
};

// Gaps between the ticks of a 1 ms timer on the GUI loop.
class StallWatch : public QObject
{
public:
    void start()
    {
        m_gaps.clear();
        m_clock.start();
        m_last = 0;
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_gaps.push_back((now - m_last) / 1e6);
            m_last = now;
        });
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.start(1);
    }
    void stop()
    {
        m_timer.stop();
        disconnect(&m_timer, nullptr, this, nullptr);
    }
    double max() const { return m_gaps.empty() ? 0 : *std::max_element(m_gaps.begin(), m_gaps.end()); }
    double p99() const
    {
        if (m_gaps.empty())
            return 0;
        std::vector<double> sorted = m_gaps;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, static_cast<size_t>(0.99 * sorted.size()))];
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    std::vector<double> m_gaps;
};

// The baseline: one I420 picture uploaded to three textures and drawn with
// the same shader on every repaint.
class BareView : public QOpenGLWidget, protected QOpenGLFunctions
{
public:
    BareView(int width, int height) : m_width(width), m_height(height), m_planes(size_t(width) * height * 3 / 2, 128) {}
    quint64 painted = 0;

protected:
    void initializeGL() override
    {
        initializeOpenGLFunctions();
        m_program.addShaderFromSourceCode(QOpenGLShader::Vertex, "attribute vec4 v; attribute vec2 t; varying vec2 o;"
                                                                 "void main(){ gl_Position = v; o = t; }");
        m_program.addShaderFromSourceCode(
            QOpenGLShader::Fragment,
            "varying vec2 o; uniform sampler2D y; uniform sampler2D u; uniform sampler2D w;"
            "void main(){ float Y = texture2D(y, o).r; float U = texture2D(u, o).r - 0.5;"
            " float V = texture2D(w, o).r - 0.5;"
            " gl_FragColor = vec4(Y + 1.13983 * V, Y - 0.39465 * U - 0.58060 * V, Y + 2.03211 * U, 1.0); }");
        m_program.bindAttributeLocation("v", 0);
        m_program.bindAttributeLocation("t", 1);
        m_program.link();
        glGenTextures(3, m_textures);
        for (GLuint texture : m_textures) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
    }
    void paintGL() override
    {
        static const GLfloat quad[16] = {-1, -1, -1, 1, 1, 1, 1, -1, 0, 1, 0, 0, 1, 0, 1, 1};
        glClear(GL_COLOR_BUFFER_BIT);
        m_program.bind();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const unsigned char* plane = m_planes.data();
        for (int i = 0; i < 3; ++i) {
            const int w = i ? m_width / 2 : m_width;
            const int h = i ? m_height / 2 : m_height;
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, m_textures[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, plane);
            plane += size_t(w) * h;
        }
        m_program.setUniformValue("y", 0);
        m_program.setUniformValue("u", 1);
        m_program.setUniformValue("w", 2);
        m_program.enableAttributeArray(0);
        m_program.enableAttributeArray(1);
        m_program.setAttributeArray(0, GL_FLOAT, quad, 2);
        m_program.setAttributeArray(1, GL_FLOAT, quad + 8, 2);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        ++painted;
    }

private:
    int m_width;
    int m_height;
    std::vector<unsigned char> m_planes;
    QOpenGLShaderProgram m_program;
    GLuint m_textures[3] = {0, 0, 0};
};

// One pass of the bare baseline: `views` BareViews in a grid of 5 columns in
// a window of `size`, all redrawn at `rate` pictures a second.
struct BarePass
{
    double cpuPerSecond = 0;
    double paintedPerView = 0;
    double stallMax = 0;
    double stallP99 = 0;
};

BarePass runBare(QApplication& app, QSize size, int views, int width, int height, double rate, int seconds)
{
    QWidget window;
    window.resize(size);
    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    std::vector<BareView*> bare;
    for (int i = 0; i < views; ++i) {
        bare.push_back(new BareView(std::max(width, 2), std::max(height, 2)));
        grid->addWidget(bare.back(), i / 5, i % 5);
    }
    window.show();
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < 1000)
        app.processEvents(QEventLoop::AllEvents, 50);
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&bare] {
        for (BareView* view : bare)
            view->update();
    });
    StallWatch stalls;
    stalls.start();
    const double cpuStart = cpuSeconds();
    tick.start(std::max(1, int(1000.0 / std::max(1.0, rate))));
    wall.restart();
    while (wall.elapsed() < seconds * 1000)
        app.processEvents(QEventLoop::AllEvents, 50);
    const double elapsed = wall.elapsed() / 1000.0;
    BarePass pass;
    pass.cpuPerSecond = (cpuSeconds() - cpuStart) / elapsed;
    tick.stop();
    stalls.stop();
    double painted = 0;
    for (BareView* view : bare)
        painted += double(view->painted);
    pass.paintedPerView = painted / std::max(1, views) / elapsed;
    pass.stallMax = stalls.max();
    pass.stallP99 = stalls.p99();
    return pass;
}

// The floor of the GL views (--bare-memory seconds window-width window-height
// views picture-width picture-height rate): a fresh process that shows only
// the bare views, drawing as the players' views did. Prints its resident
// memory before the window and the highest seen while the views drew, in MiB.
int bareMemoryRun(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 9)
        return 1;
    const int seconds = std::max(2, std::atoi(argv[2]));
    const QSize size(std::atoi(argv[3]), std::atoi(argv[4]));
    const int views = std::atoi(argv[5]);
    const int width = std::atoi(argv[6]);
    const int height = std::atoi(argv[7]);
    const double rate = std::atof(argv[8]);
    const double before = residentMiB();
    double highest = before;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&highest] { highest = std::max(highest, residentMiB()); });
    sample.start(100);
    runBare(app, size, views, width, height, rate, seconds);
    highest = std::max(highest, residentMiB());
    std::printf("bare %.1f %.1f\n", before, highest);
    std::fflush(stdout);
    return 0;
}

// Runs the memory floor in a child process; false when it fails.
bool measureBareMemory(QSize size, int views, int width, int height, double rate, int seconds, double& before,
                       double& highest)
{
    const QStringList args {
        QStringLiteral("--bare-memory"),      QString::number(seconds), QString::number(size.width()),
        QString::number(size.height()),       QString::number(views),   QString::number(std::max(width, 2)),
        QString::number(std::max(height, 2)), QString::number(rate)};
    const QList<QByteArray> words = childReport(args, seconds, "bare", 3);
    if (words.isEmpty())
        return false;
    before = words.at(1).toDouble();
    highest = words.at(2).toDouble();
    return true;
}

std::vector<QString> demoCameras()
{
    std::vector<QString> ids;
    for (const std::string& id : simcloud_device_ids()) {
        const SimcloudDeviceState state = simcloud_device_state(id);
        SimcloudMediaProfile media;
        if (state.owner == "u10000001" && (state.status == 1 || state.status == 5) && simcloud_device_media(id, &media))
            ids.push_back(QString::fromStdString(id));
    }
    return ids;
}

// Types the demo owner's account into the login window and waits for the
// main window, built, with the account's devices.
MainWindow* signIn(MainObject& object)
{
    LoginWindow* login = object.loginWindow();
    if (!login)
        return nullptr;
    AccountLoginWidget* page = login->accountPage();
    auto* account = page->findChild<AccountLineEditFrame*>(QStringLiteral("AccountEdit"));
    account->areaCodeButton()->setStrData(QStringLiteral("+86"));
    account->setText(QStringLiteral("13800000001"));
    page->findChild<PwdLineEditFrame*>(QStringLiteral("PwdEdit"))->setText(QStringLiteral("Wardeye_2026"));
    page->findChild<BasicPushButton*>(QStringLiteral("LoginBtn"))->click();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        MainWindow* main = object.mainWindow();
        if (main && main->isBuilt() && !DeviceManager::getInstance()->getDeviceInfoList().isEmpty())
            return main;
    }
    return nullptr;
}

// Opens one account device in each card of the grid, as a user would; the
// players of the cards that start loading are those measured.
std::vector<PlayController*> fillCards(ReviewPlayView* view)
{
    std::vector<PlayController*> controllers;
    const QList<DeviceInfo*> devices = DeviceManager::getInstance()->getDeviceInfoList();
    const QList<ReviewPlayCardWidget*> cards = view->getCardList();
    for (int i = 0; i < cards.size() && i < devices.size(); ++i) {
        // A card whose checks let it start shows the loading mask.
        if (cards.at(i)->setPlayDevice(devices.at(i)->getDeviceId())
            && cards.at(i)->getMaskState() == PlayMask::LoadingLive)
            controllers.push_back(ReviewPlayerManager::getInstance()->getPlayer(devices.at(i)->getDeviceId()));
    }
    return controllers;
}

} // namespace

int main(int argc, char** argv)
{
    // The program's own start: the production run too, so that its figure
    // is what simcloud holds under the same allocator.
    MemoryLimits::capMallocArenas();
    // Large blocks mapped on their own, as main() has them; --dynamic-mmap
    // (in a child, its parent's) leaves glibc's rising threshold, to compare.
    bool dynamicMmap = qEnvironmentVariableIsSet("BENCH_DYNAMIC_MMAP");
    for (int i = 1; i < argc; ++i)
        dynamicMmap = dynamicMmap || std::string(argv[i]) == "--dynamic-mmap";
    if (dynamicMmap)
        qputenv("BENCH_DYNAMIC_MMAP", "1");
    else
        MemoryLimits::mapLargeBlocks();
    // The views run with the program's rasteriser threads (and so, in the
    // same process, does the baseline).
    GlSurface::limitSoftwareRasterThreads();
    QTemporaryDir home;
    if (argc > 1 && std::string(argv[1]) == "--production") {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
        return productionRun(argc, argv);
    }
    if (argc > 1 && std::string(argv[1]) == "--bare-memory")
        return bareMemoryRun(argc, argv);
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool livePage = args.contains(QStringLiteral("--live-page"));
    const bool liveGrid = !livePage && args.contains(QStringLiteral("--live-grid"));
    const int seconds = argc > 1 && args.at(1).at(0).isDigit() ? std::max(2, args.at(1).toInt()) : 20;
    MetaTypes::registerAll();
    qRegisterMetaType<VideoFrameRef>();
    simcloud_set_live_events(false);
    SdkManager* sdk = SdkManager::getInstance();
    sdk->initSdk();
    std::unique_ptr<MainObject> program;
    MainWindow* mainWindow = nullptr;
    if (livePage) {
        AppLook::installStyle();
        AppLook::initStyleSheet();
        Application::registerPages();
        ConfigManager::getInstance()->setReviewSplitScreenMode(SplitScreen_25);
        program = std::make_unique<MainObject>();
        mainWindow = signIn(*program);
        if (!mainWindow) {
            std::fprintf(stderr, "login failed\n");
            return 1;
        }
    } else {
        QSignalSpy loggedIn(sdk, &SdkManager::sendThirdLoginFinished);
        sdk->userLogin(QStringLiteral("13800000001"), QStringLiteral("Wardeye_2026"));
        if (!loggedIn.wait(15000)) {
            std::fprintf(stderr, "login failed\n");
            return 1;
        }
        // The cards take devices from the model's table, which the login
        // only starts to fill, and start only devices whose state has come.
        QElapsedTimer listed;
        listed.start();
        const auto known = [] {
            const QList<DeviceInfo*> devices = DeviceManager::getInstance()->getDeviceInfoList();
            return !devices.isEmpty() && std::all_of(devices.begin(), devices.end(), [](DeviceInfo* device) {
                return device->getDeviceState() != 0;
            });
        };
        while (!known() && listed.elapsed() < 15000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const std::vector<QString> cameras = demoCameras();
    if (cameras.empty()) {
        std::fprintf(stderr, "no demo camera\n");
        return 1;
    }

    const double rssBefore = residentMiB();
    QWidget window;
    window.resize(1280, 720);
    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    std::vector<std::unique_ptr<PlayController>> owned;
    // The players measured: owned here, or borrowed from the live cards.
    std::vector<PlayController*> controllers;
    std::unique_ptr<ReviewPlayView> liveView;
    if (livePage) {
        auto* page = qobject_cast<ReviewWindow*>(mainWindow->page(MainWindow::LivePage));
        if (!page) {
            std::fprintf(stderr, "no live page\n");
            return 1;
        }
        page->playView()->onSplitModeChange(SplitScreen_25, -1);
        controllers = fillCards(page->playView());
    } else if (liveGrid) {
        ConfigManager::getInstance()->setReviewSplitScreenMode(SplitScreen_25);
        liveView = std::make_unique<ReviewPlayView>();
        liveView->resize(1280, 720);
        liveView->onSplitModeChange(SplitScreen_25, -1);
        liveView->show();
        controllers = fillCards(liveView.get());
    } else {
        for (int i = 0; i < kViews; ++i) {
            owned.push_back(std::make_unique<PlayController>(cameras[size_t(i) % cameras.size()], win::PlayStreamLive));
            // A grid card plays the sub stream.
            owned.back()->getModel()->setPlayInfo(true, win::CodeStreamSub, 0);
            grid->addWidget(owned.back()->getView(), i / 5, i % 5);
            controllers.push_back(owned.back().get());
        }
        window.show();
        for (PlayController* controller : controllers)
            controller->startPlay();
    }
    const int measured = int(controllers.size());
    std::vector<quint64> stamps(static_cast<size_t>(measured), 0);
    for (int i = 0; i < measured; ++i)
        QObject::connect(controllers[size_t(i)], &PlayController::sendTimeStamp, [&stamps, i] { ++stamps[size_t(i)]; });
    // Let every stream reach its first pictures before measuring.
    QElapsedTimer warm;
    warm.start();
    while (warm.elapsed() < 3000)
        app.processEvents(QEventLoop::AllEvents, 50);

    std::vector<quint64> paintedStart(static_cast<size_t>(measured)), stampStart(static_cast<size_t>(measured));
    std::vector<quint64> viewDropStart(static_cast<size_t>(measured));
    uint64_t droppedStart = 0, pacedStart = 0;
    for (int i = 0; i < measured; ++i) {
        pacedStart += controllers[size_t(i)]->getModel()->pacedPictures();
        paintedStart[size_t(i)] = controllers[size_t(i)]->getView()->paintedPictures();
        viewDropStart[size_t(i)] = controllers[size_t(i)]->getView()->droppedPictures();
        stampStart[size_t(i)] = stamps[size_t(i)];
        droppedStart += controllers[size_t(i)]->getModel()->droppedPictures();
    }
    RepaintCount repaints;
    app.installEventFilter(&repaints);
    repaints.start();
    StallWatch stalls;
    stalls.start();
    const double cpuStart = cpuSeconds();
    const long long productionStart = simcloud_media_production_cpu_ns();
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < seconds * 1000)
        app.processEvents(QEventLoop::AllEvents, 50);
    const double elapsed = wall.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuStart;
    const double production = (simcloud_media_production_cpu_ns() - productionStart) / 1e9;
    const double rssDuring = residentMiB();
    stalls.stop();
    std::vector<OpenedStream> opened;
    for (PlayController* controller : controllers) {
        const win::PlayStreamInfo info = controller->getModel()->getPlayInfo();
        OpenedStream stream;
        stream.deviceId = controller->getDeviceId().toStdString();
        stream.camera = info.camera;
        stream.codeStream = info.codeStream == win::CodeStreamMain ? 0 : 1;
        stream.audio = !info.mute;
        opened.push_back(stream);
    }
    repaints.stop();
    app.removeEventFilter(&repaints);

    double worstShare = 1e9, sumPainted = 0, sumSource = 0;
    int width = 0, height = 0;
    uint64_t dropped = 0, paced = 0;
    // Pictures each window never drew, in grid order.
    QStringList viewDrops;
    quint64 viewDropped = 0, worstDrops = 0;
    for (int i = 0; i < measured; ++i) {
        dropped += controllers[size_t(i)]->getModel()->droppedPictures();
        paced += controllers[size_t(i)]->getModel()->pacedPictures();
        PlayView* view = controllers[size_t(i)]->getView();
        const quint64 drops = view->droppedPictures() - viewDropStart[size_t(i)];
        viewDrops << QString::number(drops);
        viewDropped += drops;
        worstDrops = std::max(worstDrops, drops);
        const double painted = double(view->paintedPictures() - paintedStart[size_t(i)]);
        const double source = double(stamps[size_t(i)] - stampStart[size_t(i)]);
        sumPainted += painted;
        sumSource += source;
        if (source > 0)
            worstShare = std::min(worstShare, painted / source);
        if (view->currentFrame()) {
            width = view->currentFrame()->width();
            height = view->currentFrame()->height();
        }
    }
    dropped -= droppedStart;
    paced -= pacedStart;
    const double playerStallMax = stalls.max();
    const double playerStallP99 = stalls.p99();
    for (PlayController* controller : controllers)
        controller->stopPlay();
    controllers.clear();
    owned.clear();
    liveView.reset();
    const QSize pageSize = mainWindow ? mainWindow->size() : QSize();
    if (mainWindow)
        mainWindow->logout();
    program.reset();

    // The baseline: as many pictures of the same size, drawn at the same rate.
    const double perViewRate = sumSource / std::max(1, measured) / elapsed;
    const BarePass bare = runBare(app, QSize(1280, 720), kViews, width, height, perViewRate, seconds);
    // The live page's window is larger than the baseline's: the same views
    // again in a window of the page's size, for comparison only.
    BarePass bareAtPage;
    if (livePage)
        bareAtPage = runBare(app, pageSize, kViews, width, height, perViewRate, seconds);

    const double own = cpu - production;
    std::printf("views                        %d (5 x 5%s), %d playing, %d s, pictures %d x %d, %zu cameras\n", kViews,
                livePage   ? ", live page"
                : liveGrid ? ", live grid"
                           : "",
                measured, seconds, width, height, cameras.size());
    std::printf("source rate                  %.2f pictures/s per view\n", perViewRate);
    std::printf("painted                      %.2f pictures/s per view (%.1f %% of the source; worst view %.1f %%)\n",
                sumPainted / std::max(1, measured) / elapsed, sumSource > 0 ? 100.0 * sumPainted / sumSource : 0,
                100.0 * worstShare);
    std::printf("dropped by the windows       %llu pictures (%.2f %% of the source; worst window %llu)\n",
                static_cast<unsigned long long>(viewDropped),
                sumSource > 0 ? 100.0 * double(viewDropped) / sumSource : 0,
                static_cast<unsigned long long>(worstDrops));
    std::printf("dropped per window           %s\n", qPrintable(viewDrops.join(QLatin1Char(' '))));
    std::printf("dropped, all planes held     %llu pictures (%.2f %% of the source)\n",
                static_cast<unsigned long long>(dropped), sumSource > 0 ? 100.0 * double(dropped) / sumSource : 0);
    std::printf("left out by the players      %llu pictures (%.2f %% of the stream: the pacing, behind it)\n",
                static_cast<unsigned long long>(paced),
                sumSource + double(paced) > 0 ? 100.0 * double(paced) / (sumSource + double(paced)) : 0);
    std::printf("GUI stall                    max %.1f ms, p99 %.1f ms\n", playerStallMax, playerStallP99);
    std::printf("widget repaints (not video)  %.1f per s: %s\n", repaints.total() / elapsed,
                qPrintable(repaints.top(5)));
    std::printf("CPU, process                 %.3f s per s\n", cpu / elapsed);
    std::printf("CPU, simcloud production     %.3f s per s (inside the above)\n", production / elapsed);
    std::printf("CPU, players and views       %.3f s per s (decoding included)\n", own / elapsed);
    std::printf(
        "CPU, bare baseline           %.3f s per s for %.2f pictures/s per view (GUI stall max %.1f ms, p99 %.1f ms)\n",
        bare.cpuPerSecond, bare.paintedPerView, bare.stallMax, bare.stallP99);
    std::printf("CPU ratio (own / baseline)   %.2f\n", bare.cpuPerSecond > 0 ? own / elapsed / bare.cpuPerSecond : 0);
    std::printf("GUI stall p99 / baseline's   %.2f\n", bare.stallP99 > 0 ? playerStallP99 / bare.stallP99 : 0);
    if (livePage) {
        std::printf("for comparison: the baseline in a window of the page's size, %d x %d: CPU %.3f s per s for %.2f "
                    "pictures/s per view (GUI stall max %.1f ms, p99 %.1f ms); own CPU / it %.2f, GUI stall p99 / "
                    "its %.2f\n",
                    pageSize.width(), pageSize.height(), bareAtPage.cpuPerSecond, bareAtPage.paintedPerView,
                    bareAtPage.stallMax, bareAtPage.stallP99,
                    bareAtPage.cpuPerSecond > 0 ? own / elapsed / bareAtPage.cpuPerSecond : 0,
                    bareAtPage.stallP99 > 0 ? playerStallP99 / bareAtPage.stallP99 : 0);
    }
    std::printf("resident                     %.1f MiB (%.1f MiB before the players)\n", rssDuring, rssBefore);
    double productionBefore = 0, productionHighest = 0;
    int reopened = 0;
    if (measureProduction(opened, std::min(seconds, 10), productionBefore, productionHighest, reopened)) {
        const double production = productionHighest - productionBefore;
        std::printf("resident, simcloud production %.1f MiB (%d streams with nothing playing them, child process: "
                    "%.1f MiB running less %.1f MiB before)\n",
                    production, reopened, productionHighest, productionBefore);
        std::printf("resident, program's own share %.1f MiB (resident less simcloud's production)\n",
                    rssDuring - production);
    } else {
        std::printf("resident, simcloud production not measured (the production run failed)\n");
    }
    // What the GL views alone hold on this platform: the same number of bare
    // views, drawing pictures of the same size, in a fresh process.
    double bareBefore = 0, bareHighest = 0;
    const QSize floorSize = livePage ? pageSize : QSize(1280, 720);
    if (measureBareMemory(floorSize, measured, width, height, perViewRate, std::min(seconds, 8), bareBefore,
                          bareHighest)) {
        std::printf("resident, bare views alone   %.1f MiB (%d bare views in %d x %d, child process: %.1f MiB before "
                    "the window)\n",
                    bareHighest, measured, floorSize.width(), floorSize.height(), bareBefore);
    } else {
        std::printf("resident, bare views alone   not measured (the child process failed)\n");
    }

    sdk->destroySdk();
    return 0;
}
