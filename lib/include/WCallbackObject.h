#ifndef KORVANE_WCALLBACKOBJECT_H
#define KORVANE_WCALLBACKOBJECT_H

// Base of objects that own pending callbacks. Destroying it (or calling
// removeCallback) withdraws every registration whose owner is this object, in
// every table, with its pending time-out, and returns only after the
// deliveries to this object that were already under way on other threads
// have ended; no function of the owner runs afterwards. A delivery on the
// calling thread is not waited for, so an owner may withdraw (or be deleted)
// from inside one of its own functions without a deadlock.
//
// This base is destroyed after the derived class's members: a derived class
// whose functions read its members calls removeCallback() first in its own
// destructor.
//
// Deliberately empty and non-virtual: it adds nothing to the layout of the
// classes that derive from it.
class WCallbackObject
{
public:
    void removeCallback();
    ~WCallbackObject();
};

#endif
