#ifndef KORVANE_WCALLBACKDELIVERY_H
#define KORVANE_WCALLBACKDELIVERY_H

#include <exception>
#include <string>
#include <utility>

class WCallbackObject;

// The deliveries in flight, by owner, and the one place where a caller's
// function is called.
//
// A table marks a delivery as begun while it still holds its own mutex, in
// the same step that hands out the copy of the function, and as ended when
// the function has returned (or thrown). So when an owner's withdrawal has
// taken its entries out of the tables, every delivery that could still reach
// the owner is already marked, and waitForOthers() returns once they have
// ended. Deliveries without an owner are not tracked.
//
// Lock order: a table's mutex, then this registry's mutex; nothing else is
// taken under the registry's mutex.
class WCallbackDelivery
{
public:
    // Marks a delivery to `owner` on the calling thread from construction to
    // destruction; does nothing for a null owner.
    class Scope
    {
    public:
        explicit Scope(WCallbackObject* owner = nullptr) { begin(owner); }
        ~Scope() { end(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // Marks a delivery to `owner` (after default construction).
        void begin(WCallbackObject* owner);
        // Ends the delivery early; the destructor then does nothing.
        void end();

    private:
        WCallbackObject* m_owner = nullptr;
    };

    // Returns when no delivery to `owner` runs on another thread. Deliveries
    // on the calling thread are not waited for: an owner may withdraw from
    // inside one of its own functions.
    static void waitForOthers(WCallbackObject* owner);

    // Calls function(argument). Whatever the function throws is caught and
    // logged (with `what` naming the table and the key), so that nothing
    // unwinds into the SDK thread or the time-out tick that delivers.
    template <typename Function, typename Argument>
    static void call(const Function& function, Argument&& argument, const char* what, int key) noexcept
    {
        try {
            function(std::forward<Argument>(argument));
        } catch (const std::exception& error) {
            logThrown(what, key, error.what());
        } catch (...) {
            logThrown(what, key, nullptr);
        }
    }

    // Where the log lines of caught exceptions go: standard error unless a
    // sink is set (tests set one; null restores standard error). Set it
    // while no delivery runs.
    using LogSink = void (*)(const std::string& line);
    static void setLogSink(LogSink sink);

private:
    static void logThrown(const char* what, int key, const char* message) noexcept;
};

#endif
