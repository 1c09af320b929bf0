#ifndef KORVANE_WCALLBACKMAPBASE_H
#define KORVANE_WCALLBACKMAPBASE_H

#include <functional>
#include <utility>

class WCallbackObject;

// What the hub needs of every callback table, whatever its payload type: it
// walks all tables by these operations to withdraw a key. Tables are never
// destroyed through this base, hence no virtual destructor.
class WCallbackMapBase
{
public:
    // Told, outside the table's lock, when an entry with an owner leaves the
    // table: after its last delivery has returned, on its time-out, or on its
    // removal; also when the same owner registers the same key again.
    using OwnerRelease = std::function<void(WCallbackObject* owner, int key)>;

    // Set once, before the table is shared between threads.
    void setOwnerRelease(OwnerRelease release) { m_ownerRelease = std::move(release); }

    virtual bool existKey(int key) = 0;
    // Drops the entry and its time-out without calling it.
    virtual void remove(int key) = 0;
    // Delivers the time-out result (-1001) to the entry and drops it.
    virtual void timeout(int key) = 0;

protected:
    ~WCallbackMapBase() = default;

    void releaseOwner(WCallbackObject* owner, int key)
    {
        if (owner && m_ownerRelease)
            m_ownerRelease(owner, key);
    }

    // Releases the owner of a delivered entry once the delivery's function
    // has returned, or thrown.
    struct ReleaseAfterCall
    {
        WCallbackMapBase* table;
        WCallbackObject* owner;
        int key;
        ~ReleaseAfterCall() { table->releaseOwner(owner, key); }
    };

private:
    OwnerRelease m_ownerRelease;
};

#endif
