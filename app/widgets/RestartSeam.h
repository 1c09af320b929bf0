#pragma once

#include <functional>

// How the program restarts itself (after a change of language): the event
// loop ends with kExitCode, and the start-up code, seeing that result, starts
// a fresh copy of the program and ends this one. Pages ask here instead of
// ending the loop themselves, so that a test can see the request and go on
// running. GUI thread only.
class RestartSeam
{
public:
    // The event loop's result that asks for the restart.
    static constexpr int kExitCode = 778;

    using Handler = std::function<void()>;

    // Ends the event loop with kExitCode; the loop returns when control goes
    // back to it.
    static void restart();

    // Runs `handler` instead (tests). An empty handler is reset().
    static void setHandler(Handler handler);
    // The real restart again.
    static void reset();
};
