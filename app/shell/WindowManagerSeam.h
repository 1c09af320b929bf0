#pragma once

#include <functional>

// Whether a window manager runs on the display. Without one nobody
// maximises, minimises or makes full screen a frameless window on request,
// so the window base does it itself (or, for minimising, not at all). On X11
// a running manager names its check window in the root window's
// _NET_SUPPORTING_WM_CHECK, and that window names itself in the same
// property; other platforms count as managed. Tests replace the check. GUI
// thread only.
class WindowManagerSeam
{
public:
    using Check = std::function<bool()>;

    // Asked each time: a manager may start or stop while the program runs.
    static bool running();

    // Answers running() with `check` instead (tests). An empty check is
    // reset().
    static void setCheck(Check check);
    // The display's own answer again.
    static void reset();
};
