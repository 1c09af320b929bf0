#ifndef WARDEYE_TESTS_XSERVERTEST_H
#define WARDEYE_TESTS_XSERVERTEST_H

#include "WindowManagerSeam.h"

#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>

// What the shell's tests on an X server of their own read back from it, on a
// connection of the test's own, and the window manager they start there.
namespace XServerTest {

// Where the X server shows the window's top-left corner, in its pixels; the
// toolkit's own idea of the place is not read back.
inline QPoint serverCorner(QWidget* window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, xcb_window_t(window->winId()), screen->root, 0, 0), nullptr);
    const QPoint at = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint(-1, -1);
    std::free(reply);
    xcb_disconnect(connection);
    return at;
}

// Whether a manager has taken `window` into a frame of its own: until then
// the X server holds it in the root.
inline bool heldInAFrame(QWidget* window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_query_tree_reply_t* reply = xcb_query_tree_reply(
        connection, xcb_query_tree(connection, xcb_window_t(window->winId())), nullptr);
    const bool framed = reply && reply->parent != reply->root;
    std::free(reply);
    xcb_disconnect(connection);
    return framed;
}

// openbox's program, or nothing where it is not installed.
inline QString openboxProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("openbox"));
}

// Starts `program` (openbox) as `manager` on the test's X server, where no
// window manager runs yet, and waits until it manages windows.
inline bool startWindowManager(QProcess& manager, const QString& program)
{
    if (WindowManagerSeam::running())
        return false;
    manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager.setStandardOutputFile(QProcess::nullDevice());
    manager.start(program, {QStringLiteral("--sm-disable")});
    if (!manager.waitForStarted(10000) || !QTest::qWaitFor([] { return WindowManagerSeam::running(); }, 20000))
        return false;
    // openbox names itself on the root before it has finished starting, and
    // a window mapped in that moment is never managed, nor shown: the map
    // request is lost. A throwaway window is shown again until the manager
    // takes it, so that the test's own windows meet it started.
    QWidget probe;
    probe.setGeometry(0, 0, 40, 40);
    for (int attempt = 0; attempt < 40; ++attempt) {
        probe.show();
        if (QTest::qWaitFor([&] { return heldInAFrame(&probe); }, 500))
            return true;
        probe.hide();
    }
    return false;
}

inline void stopWindowManager(QProcess& manager)
{
    if (manager.state() == QProcess::NotRunning)
        return;
    manager.terminate();
    if (!manager.waitForFinished(10000))
        manager.kill();
}

} // namespace XServerTest

#endif // WARDEYE_TESTS_XSERVERTEST_H
