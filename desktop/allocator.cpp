#include "desktop/allocator.h"

#include <malloc.h>

namespace desktop {

void setUpAllocator() {
#if defined(__GLIBC__)
    // Blocks of up to 64 MiB (a decoded 4096 x 4096 picture) come from the heap rather than from their own
    // mapping, so freeing one does not unmap it; the top of the heap is trimmed only when 128 MiB are free at
    // once, and never shrunk below what a session has used. 64 MiB is also glibc's own ceiling for the
    // mapping threshold on 64-bit systems.
    constexpr int kMmapThreshold = 64 * 1024 * 1024;
    constexpr int kTrimThreshold = 128 * 1024 * 1024;
    constexpr int kTopPad = 16 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_TOP_PAD, kTopPad);
#endif
}

}  // namespace desktop
