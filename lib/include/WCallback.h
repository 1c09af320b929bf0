#ifndef KORVANE_WCALLBACK_H
#define KORVANE_WCALLBACK_H

#include <string>

// What a caller's function receives for one answer of an asynchronous
// operation. `code` is the SDK's result (0 = success), 0 for pushes, or
// -1001 when the registration timed out; `data` is value-initialised
// wherever the answer does not fill it.
template <typename T>
struct WCallback
{
    int code = 0;
    std::string text;
    T data {};
};

#endif
