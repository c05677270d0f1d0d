#include "desktop/allocator.h"

#include <malloc.h>

namespace desktop {

void setUpAllocator() {
#if defined(__GLIBC__)
    // Everything a frame allocates (vertices, actions, labels, small pictures) comes from the heap, whose top
    // is trimmed only once 8 MiB lie free there and grows 4 MiB at a time, so a busy frame reuses memory
    // instead of unmapping it and faulting it in again (each decoding worker's heap keeps as much at most). Blocks of 4
    // MiB and more (decoded backgrounds, mostly on the decoding worker) get a mapping of their own that goes back to
    // the system when freed, so a picture that was let go after upload does not stay resident.
    constexpr int kMmapThreshold = 4 * 1024 * 1024;
    constexpr int kTrimThreshold = 8 * 1024 * 1024;
    constexpr int kTopPad = 4 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_TOP_PAD, kTopPad);
#endif
}

}  // namespace desktop
