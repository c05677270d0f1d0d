#pragma once
// The desktop host's memory allocator settings.

namespace desktop {

/// Keeps freed memory inside the process instead of handing it back to the system after every large free, so
/// that a frame which frees a picture buffer and allocates the next one does not unmap and fault in fresh
/// pages each time. Call once, before anything is allocated in bulk.
void setUpAllocator();

}  // namespace desktop
