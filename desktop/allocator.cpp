#include "desktop/allocator.h"

#include <malloc.h>

namespace desktop {

void setUpAllocator() {
#if defined(__GLIBC__)
    // Everything a frame allocates (vertices, actions, labels, sound mixing) comes from the heap, whose top is
    // trimmed only once 8 MiB lie free there and grows 4 MiB at a time, so a busy frame reuses memory instead of
    // unmapping it and faulting it in again. Blocks of 128 KiB and more are pictures: decoded pixels (mostly on the
    // decoding workers), the GL driver's texture storage and label atlases. A whole path from the title through a game
    // allocates a few hundred of them and none in a steady frame, so each gets a mapping of its own that goes back to
    // the system when freed: a picture let go after upload, or dropped from the texture cache, does not stay resident
    // in a heap.
    constexpr int kMmapThreshold = 128 * 1024;
    constexpr int kTrimThreshold = 8 * 1024 * 1024;
    constexpr int kTopPad = 4 * 1024 * 1024;
    // One heap for every thread: the decoding workers and the GL driver's threads would each get a heap of
    // their own, and each heap keeps its freed memory up to the trim threshold (together some 7 MB more at
    // the title, measured). Threads rarely allocate at the same time, and small blocks come from each
    // thread's own cache without the heap's lock.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_TOP_PAD, kTopPad);
#endif
}

}  // namespace desktop
