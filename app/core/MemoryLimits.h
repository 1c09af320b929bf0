#pragma once

namespace MemoryLimits {

// Caps the C library's malloc arenas at two. By default glibc gives every
// thread that allocates under contention an arena of its own (up to eight
// per core), and each keeps its freed memory: with a player, a decoder and
// the SDK's stream threads per window that is tens of MiB held for nothing.
// Call once at the very start of a process, before any thread is started.
void capMallocArenas();

} // namespace MemoryLimits
