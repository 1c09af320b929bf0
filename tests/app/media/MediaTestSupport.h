#pragma once

#include "PlayModel.h"

#include "simcloud_control.h"
#include "win_device_config.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <signal.h>

// An I420 picture built in the test, handed to a model the way the player
// hands its pictures: planes allocated with new[] whose ownership passes on
// to the hold that pushTo makes.
struct I420Picture
{
    int width = 0;
    int height = 0;
    unsigned char* y = nullptr;
    unsigned char* u = nullptr;
    unsigned char* v = nullptr;

    // `pixel(x, y)` gives Y, U, V of a pixel; chroma is taken at the top
    // left pixel of each 2x2 block.
    I420Picture(int w, int h, const std::function<void(int, int, int&, int&, int&)>& pixel)
        : width(w),
          height(h),
          y(new unsigned char[w * h]),
          u(new unsigned char[w * h / 4]),
          v(new unsigned char[w * h / 4])
    {
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                int py = 0, pu = 128, pv = 128;
                pixel(col, row, py, pu, pv);
                y[row * w + col] = static_cast<unsigned char>(py);
                if (row % 2 == 0 && col % 2 == 0) {
                    u[(row / 2) * (w / 2) + col / 2] = static_cast<unsigned char>(pu);
                    v[(row / 2) * (w / 2) + col / 2] = static_cast<unsigned char>(pv);
                }
            }
        }
    }

    // Hands the planes to `model` as one picture, the way a player hands its
    // pictures: a hold that frees them when the last holder lets go.
    void pushTo(PlayModel* model, long time = 0, unsigned int humanRegion = 0)
    {
        auto* picture = new win::VideoPicture;
        picture->Y = y;
        picture->U = u;
        picture->V = v;
        picture->width = static_cast<uint32_t>(width);
        picture->height = static_cast<uint32_t>(height);
        picture->time = time;
        win::VideoPlayFrame frame;
        frame.width = picture->width;
        frame.height = picture->height;
        frame.time = time;
        frame.humanRegion = humanRegion;
        frame.picture = win::VideoPictureRef(picture, [](const win::VideoPicture* held) {
            delete[] held->Y;
            delete[] held->U;
            delete[] held->V;
            delete held;
        });
        model->videoData(frame);
    }
};

// What the view's shader makes of a Y, U, V triple (full-range Y).
inline QColor expectedRgb(int y, int u, int v)
{
    const double fy = y / 255.0, fu = u / 255.0 - 0.5, fv = v / 255.0 - 0.5;
    auto channel = [](double c) { return qBound(0, qRound(c * 255.0), 255); };
    return QColor(channel(fy + 1.13983 * fv), channel(fy - 0.39465 * fu - 0.58060 * fv), channel(fy + 2.03211 * fu));
}

inline bool nearRgb(QColor a, QColor b, int tolerance = 2)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

// An online demo camera of the demo account with sound; empty when none.
inline QString pickDemoCamera(bool needAudio = false)
{
    for (const std::string& id : simcloud_device_ids()) {
        const SimcloudDeviceState state = simcloud_device_state(id);
        SimcloudMediaProfile media;
        if (state.owner != "u10000001" || (state.status != 1 && state.status != 5)
            || !simcloud_device_media(id, &media))
            continue;
        if (!needAudio || media.hasAudio)
            return QString::fromStdString(id);
    }
    return QString();
}

// A PulseAudio server of the test's own, with a null sink as the default
// output and its monitor as the default input (the microphone). It runs in
// a private runtime folder (mode 0700) and is stopped by its pid.
class PulseServer
{
public:
    bool start()
    {
        if (!m_dir.isValid())
            return false;
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
        qputenv("PULSE_RUNTIME_PATH", (m_dir.path() + "/pulse").toLocal8Bit());
        if (!run("pulseaudio", {"-D", "--exit-idle-time=-1", "--log-target=stderr"}))
            return false;
        QFile pidFile(m_dir.path() + "/pulse/pid");
        if (!QTest::qWaitFor([&] { return pidFile.exists(); }, 5000) || !pidFile.open(QIODevice::ReadOnly))
            return false;
        m_pid = pidFile.readAll().trimmed().toLongLong();
        return m_pid > 0 && run("pactl", {"load-module", "module-null-sink", "sink_name=wardeye_null"})
               && run("pactl", {"set-default-sink", "wardeye_null"})
               && run("pactl", {"set-default-source", "wardeye_null.monitor"});
    }

    void stop()
    {
        if (m_pid <= 0)
            return;
        ::kill(static_cast<pid_t>(m_pid), SIGTERM);
        (void)QTest::qWaitFor([this] { return !QDir(QStringLiteral("/proc/%1").arg(m_pid)).exists(); }, 5000);
        m_pid = 0;
    }

    ~PulseServer() { stop(); }

    // Bytes the null sink's monitor records in `ms`, and whether any of them
    // is not silence.
    static bool sinkHearsSound(int ms)
    {
        QProcess rec;
        rec.start(QStringLiteral("parec"),
                  {"--device=wardeye_null.monitor", "--format=s16le", "--channels=1", "--rate=8000", "--raw"});
        if (!rec.waitForStarted(3000))
            return false;
        // Records for the time asked: the span listened to, not a wait for
        // a state.
        QTest::qWait(ms);
        rec.terminate();
        rec.waitForFinished(3000);
        const QByteArray pcm = rec.readAllStandardOutput();
        return std::any_of(pcm.begin(), pcm.end(), [](char c) { return c != 0; });
    }

private:
    static bool run(const QString& program, const QStringList& args)
    {
        QProcess process;
        process.start(program, args);
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    qint64 m_pid = 0;
};
