#ifndef KORVANE_WCALLBACKMAPBASE_H
#define KORVANE_WCALLBACKMAPBASE_H

// What the hub needs of every callback table, whatever its payload type: it
// walks all tables by these operations to withdraw a key. Tables are never
// destroyed through this base, hence no virtual destructor.
class WCallbackMapBase
{
public:
    virtual bool existKey(int key) = 0;
    // Drops the entry and its time-out without calling it.
    virtual void remove(int key) = 0;
    // Delivers the time-out result (-1001) to the entry and drops it.
    virtual void timeout(int key) = 0;

protected:
    ~WCallbackMapBase() = default;
};

#endif
