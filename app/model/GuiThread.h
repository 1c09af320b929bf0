#ifndef WARDEYE_GUITHREAD_H
#define WARDEYE_GUITHREAD_H

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

// The program's one way from a library thread to the GUI thread.
//
// libkorvane calls its answers and monitors on SDK threads. Such a function
// does one thing: it copies what it needs into values (QString, numbers,
// copies of records; never a pointer into SDK memory, which is valid only
// during the call) and posts the work with one of the functions below. It
// returns at once and touches no widget, pixmap, table or QObject state of
// the program.
//
// The posted work runs later on the GUI thread, from its event loop, as a
// queued call on one long-lived context object that lives on the GUI thread.
// Works posted from one thread run in the order they were posted. The work
// never runs inside the post call, not even when posting from the GUI thread.
//
// The receiver is re-checked on arrival, because it may have died while the
// work was queued:
// - post(QPointer<T>, fn): take the QPointer on the GUI thread, when the
//   request is made, and capture it in the library callback. Never build one
//   on the SDK thread from a raw pointer: the object may be in its destructor
//   by then. fn(T*) runs only while the object still exists.
// - postLookup(lookup, fn): for objects named by an id (a device, a job),
//   capture the id, not the object. lookup() runs on the GUI thread on
//   arrival; fn(T*) runs only when it finds the object.
// - post(fn): for work that needs no receiver, or whose receiver lives for
//   the whole process (the singletons that are never deleted).
//
// Example, in a class that sends a request from the GUI thread:
//     QPointer<Foo> self(this);
//     win_request(..., WCallbackInterface<int>([self](WCallback<int> answer) {
//         const int code = answer.data;           // SDK thread: copy only
//         GuiThread::post(self, [code](Foo* foo) { // GUI thread
//             emit foo->sendDone(code);
//         });
//     }));
//
// All functions may be called from any thread once the QCoreApplication
// exists; without one the work is dropped with a warning. Work still queued
// when the event loop has ended does not run.
class GuiThread
{
public:
    // The context object, created on first use and moved to the
    // application's thread; never deleted. Null without a QCoreApplication.
    static QObject* context();

    // True on the application's (GUI) thread.
    static bool isGuiThread();

    static void post(std::function<void()> work);

    template <typename T, typename Work>
    static void post(QPointer<T> target, Work work)
    {
        post(std::function<void()>([target = std::move(target), work = std::move(work)]() mutable {
            if (T* object = target.data())
                work(object);
        }));
    }

    template <typename T, typename Work>
    static void postLookup(std::function<T*()> lookup, Work work)
    {
        post(std::function<void()>([lookup = std::move(lookup), work = std::move(work)]() mutable {
            if (T* object = lookup())
                work(object);
        }));
    }
};

#endif // WARDEYE_GUITHREAD_H
