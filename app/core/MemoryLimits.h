#pragma once

// Defined where a sanitizer's own allocator serves every block: glibc's
// arenas and settings then do nothing.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define WARDEYE_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define WARDEYE_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace MemoryLimits {

// Caps the C library's malloc arenas at two. By default glibc gives every
// thread that allocates under contention an arena of its own (up to eight
// per core), and each keeps its freed memory: with a player, a decoder and
// the SDK's stream threads per window that is tens of MiB held for nothing.
// Call once at the very start of a process, before any thread is started.
void capMallocArenas();

// Keeps every block of 256 KiB or more in a mapping of its own, given back
// to the system when it is freed. glibc's threshold for that starts at
// 128 KiB but rises to the size of each large block freed (up to 32 MiB):
// after the first decoded picture or canvas of a few MiB is freed, the next
// ones come from the arenas, and a client left running on notices held tens
// of MiB of their freed pages, more after each burst. A fixed threshold
// stops the rise. Call once at the start, beside capMallocArenas().
void mapLargeBlocks();

// The threshold mapLargeBlocks() sets, in bytes.
constexpr int kMmapThreshold = 256 * 1024;

} // namespace MemoryLimits
