#ifndef WARDEYE_MEDIA_FREEDMEMORY_H
#define WARDEYE_MEDIA_FREEDMEMORY_H

// Memory that a stopped player freed, given back to the system.
//
// Each start of a player makes new threads (the player's, the stream's and
// the decoder's), and each of them allocates its large buffers (pictures,
// decoder pools, GL buffers) in its own malloc arena. When the play stops,
// the buffers are freed but the allocator keeps the pages: playing many short
// slices one after another grew the resident memory by tens of MiB while the
// memory in use stayed flat.
namespace FreedMemory {

// Has a worker thread return the free pages of every arena to the system.
// A call while one is still waiting is folded into it. Does nothing where
// the allocator offers no such call, or under a sanitizer, whose own
// allocator holds the memory.
void release();

} // namespace FreedMemory

#endif // WARDEYE_MEDIA_FREEDMEMORY_H
