#ifndef KORVANE_WCALLBACKOBJECT_H
#define KORVANE_WCALLBACKOBJECT_H

// Base of objects that own pending callbacks. Destroying it (or calling
// removeCallback) withdraws every registration whose owner is this object, in
// every table, with its pending time-out. A delivery that has already taken
// its copy of the function still runs to its end and is not waited for, so an
// owner that can die during a delivery must guard its functions itself.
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
