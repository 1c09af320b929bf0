#ifndef SIMCLOUD_REQUESTIDS_H
#define SIMCLOUD_REQUESTIDS_H

#include <atomic>

namespace simcloud {

// The one counter behind request ids and the low 32 bits of stream handles,
// so that download notices keyed by a handle's low bits never collide with
// other requests. Lock-free; any thread.
class RequestIds
{
public:
    // The next id: positive, never 0; after INT_MAX it starts again at 1.
    static int next();
    // The next call returns lastId + 1 (or 1 after INT_MAX).
    static void setLast(int lastId);

private:
    static std::atomic<int> last_;
};

} // namespace simcloud

#endif // SIMCLOUD_REQUESTIDS_H
