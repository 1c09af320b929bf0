#include "WindowManagerSeam.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

WindowManagerSeam::Check& replaced()
{
    static WindowManagerSeam::Check check;
    return check;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The window named by `window`'s property `atom` (of type WINDOW); 0 when
// there is none.
xcb_window_t windowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t atom)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t named = 0;
    if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        std::memcpy(&named, xcb_get_property_value(reply), sizeof(named));
    std::free(reply);
    return named;
}

// A connection of its own to the display, kept open: connecting costs the
// server's whole setup each time. Made again when the one kept broke.
xcb_connection_t* displayConnection(int& screenNumber)
{
    static xcb_connection_t* connection = nullptr;
    static int screen = 0;
    if (connection && xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        connection = nullptr;
    }
    if (!connection) {
        const QByteArray display = qgetenv("DISPLAY");
        connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            connection = nullptr;
        }
    }
    screenNumber = screen;
    return connection;
}

bool x11ManagerRunning()
{
    int screenNumber = 0;
    xcb_connection_t* connection = displayConnection(screenNumber);
    if (!connection) {
        // Nothing to ask: assume the usual desktop rather than take over.
        return true;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    bool running = false;
    const xcb_atom_t check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    if (screens.rem > 0 && check != XCB_ATOM_NONE) {
        const xcb_window_t child = windowProperty(connection, screens.data->root, check);
        // A manager that ended leaves the root's property behind, naming a
        // window that no longer names itself.
        running = child != 0 && windowProperty(connection, child, check) == child;
    }
    return running;
}

} // namespace

bool WindowManagerSeam::running()
{
    if (replaced())
        return replaced()();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    return x11ManagerRunning();
}

void WindowManagerSeam::setCheck(Check check)
{
    replaced() = std::move(check);
}

void WindowManagerSeam::reset()
{
    replaced() = nullptr;
}
